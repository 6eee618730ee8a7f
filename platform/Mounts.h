#pragma once

#include "platform/Drives.h"

#include <cstddef>
#include <cstdint>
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
    std::string source;       // e.g. /dev/sdb1
    bool readOnly = false;    // "ro" among the mount or the super-block options
    std::string device = {};  // "major:minor" of the file system, the same for each of its mounts
};

// Empty for a line that does not have the mountinfo layout.
std::optional<MountEntry> ParseMountInfoLine(std::string_view line);

// Where the mount listing looks; tests point these at fake files and folders.
struct MountSources {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path sysRoot = "/sys";
    // Volume labels come from <devRoot>/disk/by-label, when udev made it.
    std::filesystem::path devRoot = "/dev";
    // The user's home folder; empty means $HOME.
    std::filesystem::path home = {};
};

// A mount as the drive list sees it, with what was found out about it.
struct MountedDrive {
    MountEntry entry;
    DriveType type = DriveFixed;
    bool writable = false;                       // an existing folder the process may write to
    std::string label = {};                      // the volume label, empty when it has none
    std::optional<std::uint64_t> capacity = {};  // bytes, when known
    // An existing folder whose file system takes no writes: mounted "ro" or
    // refusing with EROFS; for a network mount (not probed) its "ro" flag.
    bool readOnly = false;
};

// The drive list lines for `mounts` (in mountinfo order, each folder once):
// pseudo and system mounts are left out, and so are folders that can neither
// be written nor are read-only (network mounts are not probed and stay), and
// every mount of the root file system and of the one holding `home`: those
// are the computer's own disk and never the reader's card. Removable drives
// come first, each group sorted by mount point. Each line is named and rooted
// by its mount point and carries the mount's kind, label, size and read-only
// flag.
std::vector<DriveLine> BuildMountDriveLines(const std::vector<MountedDrive>& mounts, const std::filesystem::path& home);

// The drive type a mount is shown with: removable for a block device whose
// sysfs "removable" flag is 1, an SD/MMC device, or a mount under /media or
// /run/media; remote for network file systems; CD-ROM for iso9660/udf; RAM
// disk for tmpfs/ramfs; fixed otherwise.
DriveType MountDriveType(const MountEntry& entry, const std::filesystem::path& sysRoot);

// True for mounts nobody would pick as a card: kernel pseudo file systems,
// read-only images (squashfs, erofs: snaps, live systems), and anything under
// /proc, /sys, /dev or /run (but /run/media).
bool IsHiddenMount(const MountEntry& entry);

// The machine's mounts as drive lines (BuildMountDriveLines): a later mount
// on the same folder hides an earlier one; local mounts are probed for
// access (writable or read-only), label and size (network mounts are not: a
// lost server would block). An unreadable mountinfo gives no lines.
std::vector<DriveLine> ListMountedDrives(const MountSources& sources = {});

}  // namespace tavolet::platform
