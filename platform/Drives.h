#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavolet::platform {

// Drive type codes as the Windows API reports them.
enum DriveType : unsigned {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdrom = 5,
    DriveRamdisk = 6,
};

// The name of a drive kind, "(?)" for codes above 6: Russian, marked for
// translation; the window translates it where it shows a drive.
const char* DriveKindText(unsigned type);

// One drive the card drive dialog offers: what it is, not how it is shown.
struct DriveLine {
    std::filesystem::path root;  // the folder written to: "E:\" or the mount point
    std::string name;            // how the user knows it: "E:" or the mount point, in full; UTF-8
    DriveType kind = DriveUnknown;
    std::string label = {};  // the volume label, UTF-8; empty when it has none or it is unknown
    std::optional<std::uint64_t> capacityBytes = {};
    // The root of a mounted file system when listed. If it no longer is one
    // when written to, the card has gone and only its empty folder is left.
    bool mountPoint = false;
    // The file system takes no writes (mounted read-only, a locked card): listed
    // so that the user learns why, but never written to.
    bool readOnly = false;

    friend bool operator==(const DriveLine&, const DriveLine&) = default;
};

// Whether writing to the drive needs the user's yes first: everything but a
// removable drive (a card reader) does.
bool NeedsConfirmation(const DriveLine& line);

// The line the drive dialog preselects: the removable drive when exactly one
// is listed and it takes writes. With none or several nothing is, and a fixed
// disk or a read-only drive never is: the user picks.
std::optional<std::size_t> PreselectedDrive(const std::vector<DriveLine>& lines);

// The line for a folder chosen instead of a listed drive. The listed drive
// it lies on (the deepest root above it) lends it its kind, label, size and
// read-only flag, so that it is checked and asked about as that drive is; on
// no listed drive its kind is unknown. Only a listed root itself stays a
// mount point.
DriveLine FolderLine(const std::filesystem::path& folder, const std::vector<DriveLine>& drives);

// Lines for the 26 drive letters A..Z with their type codes, letter order,
// types 0 and 1 skipped; no label or size (ListDrives reads those).
std::vector<DriveLine> BuildDriveLines(const std::array<unsigned, 26>& types);

// What the machine has now: on Windows the drive letters, with label, size
// and read-only flag where the drive answers (network drives are not asked);
// elsewhere the mounted file systems a user could write to or that are
// read-only, removable ones first.
std::vector<DriveLine> ListDrives();

// The volume label of the drive ListDrives lists with `folder` as its root;
// empty when it is not listed or has none.
std::string VolumeLabelOf(const std::filesystem::path& folder);

}  // namespace tavolet::platform
