#pragma once

#include "platform/Drives.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet::platform {

// One line of /proc/<pid>/mountinfo, the fields the drive list needs.
struct MountEntry {
    std::filesystem::path mountPoint;  // octal escapes (\040 ...) decoded
    std::string fsType;
    std::string source;     // e.g. /dev/sdb1
    bool readOnly = false;  // "ro" among the mount or the super-block options
};

// Empty for a line that does not have the mountinfo layout.
std::optional<MountEntry> ParseMountInfoLine(std::string_view line);

// Where the mount listing looks; tests point these at fake files and folders.
struct MountSources {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path sysRoot = "/sys";
};

// The drive type a mount is shown with: removable for a block device whose
// sysfs "removable" flag is 1, an SD/MMC device, or a mount under /media or
// /run/media; remote for network file systems; CD-ROM for iso9660/udf; RAM
// disk for tmpfs/ramfs; fixed otherwise.
DriveType MountDriveType(const MountEntry& entry, const std::filesystem::path& sysRoot);

// True for mounts nobody would pick as a card: kernel pseudo file systems,
// read-only mounts, and anything under /proc, /sys, /dev or /run (but
// /run/media).
bool IsHiddenMount(const MountEntry& entry);

// The writable mounted folders as drive lines (" <mount point>     <kind>"),
// removable ones first, each group sorted by mount point. Local mount points
// that are not existing folders the process may write to are left out
// (network mounts are not probed: a lost server would block); a later mount
// on the same folder hides an earlier one. An unreadable mountinfo gives no
// lines.
std::vector<DriveLine> ListMountedDrives(const MountSources& sources = {});

}  // namespace tavolet::platform
