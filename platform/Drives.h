#pragma once

#include <array>
#include <filesystem>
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

// The kind text shown after a drive, "(?)" for codes above 6.
const char* DriveKindText(unsigned type);

// One line of the card drive list and the root folder it stands for.
struct DriveLine {
    std::string text;  // UTF-8, e.g. " E:     Сменный диск"
    std::filesystem::path root;
    // The root of a mounted file system when listed. If it no longer is one
    // when written to, the card has gone and only its empty folder is left.
    bool mountPoint = false;
};

// Lines for the 26 drive letters A..Z with their type codes, letter order,
// types 0 and 1 skipped.
std::vector<DriveLine> BuildDriveLines(const std::array<unsigned, 26>& types);

// What the machine has now: on Windows the drive letters; elsewhere the
// mounted file systems a user could write to, removable ones first.
std::vector<DriveLine> ListDrives();

}  // namespace tavolet::platform
