#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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
    // What kind of drive the line stands for; only removable drives are
    // written to without asking first.
    DriveType type = DriveUnknown;
    // How the drive is named when asking: "E:" or the mount point, in full.
    std::string name = {};
};

// Whether writing to the drive needs the user's yes first: everything but a
// removable drive (a card reader) does.
bool NeedsConfirmation(const DriveLine& line);

// The line the drive dialog preselects: the first removable drive, or none
// when no removable drive is listed (a fixed disk is never picked for the user).
std::optional<std::size_t> PreselectedDrive(const std::vector<DriveLine>& lines);

// A size as people read it, in binary units with one decimal and a comma:
// 7948206080 gives "7,4 ГБ", 512 gives "512 Б".
std::string FormatDriveSize(std::uint64_t bytes);

// UTF-8 `text` cut to at most `maxCharacters` characters by putting "…" in
// place of its middle; the end (where a mount point keeps the card's name)
// keeps twice as many characters as the start. Shorter texts are returned as
// they are.
std::string ShortenMiddle(std::string_view text, std::size_t maxCharacters);

// Lines for the 26 drive letters A..Z with their type codes, letter order,
// types 0 and 1 skipped.
std::vector<DriveLine> BuildDriveLines(const std::array<unsigned, 26>& types);

// What the machine has now: on Windows the drive letters; elsewhere the
// mounted file systems a user could write to, removable ones first.
std::vector<DriveLine> ListDrives();

}  // namespace tavolet::platform
