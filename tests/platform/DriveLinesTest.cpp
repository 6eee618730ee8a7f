#include "DriveLinePrint.h"
#include "platform/Drives.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::platform {
namespace {

TEST(DriveKindText, NamesEachTypeAndUnknownCodes) {
    struct Case {
        unsigned type;
        const char* text;
    };
    const Case cases[] = {{2, "Сменный диск"}, {3, "Жесткий диск"}, {4, "Сетевой диск"}, {5, "CD-ROM"},
                          {6, "RAM-диск"},     {7, "(?)"},          {255, "(?)"},        {0xFFFFFFFFu, "(?)"}};
    for (const Case& c : cases) EXPECT_STREQ(DriveKindText(c.type), c.text) << c.type;
}

DriveLine Letter(char letter, unsigned kind) {
    return {std::string(1, letter) + ":\\", std::string(1, letter) + ":", static_cast<DriveType>(kind), {}, {}, true};
}

TEST(BuildDriveLines, TableOfTypes) {
    std::array<unsigned, 26> none{};
    std::array<unsigned, 26> mixed{};
    mixed[0] = 1;   // A: no root folder
    mixed[2] = 3;   // C: fixed
    mixed[3] = 5;   // D: CD-ROM
    mixed[4] = 2;   // E: removable
    mixed[5] = 0;   // F: unknown
    mixed[6] = 4;   // G: network
    mixed[17] = 6;  // R: RAM disk
    mixed[25] = 9;  // Z: a code the table does not know stays what it was: not removable
    std::array<unsigned, 26> all{};
    all.fill(2);
    std::vector<DriveLine> every;
    for (char letter = 'A'; letter <= 'Z'; ++letter) every.push_back(Letter(letter, 2));
    struct Case {
        const char* name;
        std::array<unsigned, 26> types;
        std::vector<DriveLine> lines;
    };
    const Case cases[] = {
        {"no drives", none, {}},
        {"each kind in letter order",
         mixed,
         {Letter('C', 3), Letter('D', 5), Letter('E', 2), Letter('G', 4), Letter('R', 6), Letter('Z', 9)}},
        {"every letter", all, every},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildDriveLines(c.types), c.lines) << c.name;
}

TEST(PreselectedDrive, OnlyTheOneRemovable) {
    struct Case {
        const char* name;
        std::vector<unsigned> kinds;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"empty list", {}, std::nullopt},
        {"only a fixed disk", {3}, std::nullopt},
        {"no removable among many", {3, 4, 5, 6, 9, 0}, std::nullopt},
        {"one removable after fixed ones", {3, 4, 2, 6}, 2},
        {"one removable first", {2, 3}, 0},
        {"only one removable", {2}, 0},
        {"two removable", {2, 2}, std::nullopt},
        {"two removable among fixed ones", {3, 2, 4, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<DriveLine> lines;
        for (unsigned kind : c.kinds) lines.push_back(Letter('E', kind));
        EXPECT_EQ(PreselectedDrive(lines), c.expected) << c.name;
    }
    for (unsigned kind = 0; kind < 10; ++kind) {
        EXPECT_EQ(NeedsConfirmation(Letter('E', kind)), kind != DriveRemovable) << kind;
    }
}

// A locked card is never picked for the user, and still counts as a card:
// with it and another removable drive the user picks.
TEST(PreselectedDrive, ReadOnlyRemovableNeverChosen) {
    auto locked = [](char letter) {
        DriveLine line = Letter(letter, DriveRemovable);
        line.readOnly = true;
        return line;
    };
    const DriveLine fixed = Letter('C', DriveFixed), card = Letter('F', DriveRemovable);
    EXPECT_EQ(PreselectedDrive({locked('E')}), std::nullopt);
    EXPECT_EQ(PreselectedDrive({fixed, locked('E')}), std::nullopt);
    EXPECT_EQ(PreselectedDrive({locked('E'), card}), std::nullopt);
    EXPECT_EQ(PreselectedDrive({card, locked('E')}), std::nullopt);
    EXPECT_EQ(PreselectedDrive({fixed, card}), std::optional<std::size_t>(1));
    EXPECT_FALSE(NeedsConfirmation(locked('E')));
}

// A folder chosen instead of a drive is what the drive it lies on is.
TEST(FolderLine, TakesAfterTheDriveItLiesOn) {
    const DriveLine system{"/", "/", DriveFixed, {}, 512000000000ull, true};
    const DriveLine card{"/media/user/CARD", "/media/user/CARD", DriveRemovable, "VODOR", 7948206080ull, true};
    DriveLine locked{"/media/user/LOCKED/", "/media/user/LOCKED/", DriveRemovable, "OLD", {}, true};
    locked.readOnly = true;
    const std::vector<DriveLine> drives = {system, card, locked};
    const auto line = [](const char* folder, const DriveLine& drive, bool mountPoint) {
        return DriveLine{folder, folder, drive.kind, drive.label, drive.capacityBytes, mountPoint, drive.readOnly};
    };
    struct Case {
        const char* name;
        std::vector<DriveLine> drives;
        const char* folder;
        DriveLine expected;
    };
    const Case cases[] = {
        {"a folder on the card", drives, "/media/user/CARD/logos", line("/media/user/CARD/logos", card, false)},
        {"the card's own root", drives, "/media/user/CARD/", line("/media/user/CARD/", card, true)},
        {"a name the card's begins with", drives, "/media/user/CARDS", line("/media/user/CARDS", system, false)},
        {"on the system disk", drives, "/home/user/later", line("/home/user/later", system, false)},
        {"the system disk's root", drives, "/", line("/", system, true)},
        {"past dots", drives, "/media/user/CARD/a/../b", line("/media/user/CARD/a/../b", card, false)},
        {"dots that lead off the card", drives, "/media/user/CARD/../x", line("/media/user/CARD/../x", system, false)},
        {"a locked card", drives, "/media/user/LOCKED/x", line("/media/user/LOCKED/x", locked, false)},
        {"no drive listed", {}, "/media/user/CARD", DriveLine{"/media/user/CARD", "/media/user/CARD"}},
        {"on no drive listed", {card}, "/srv/logos", DriveLine{"/srv/logos", "/srv/logos"}},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderLine(c.folder, c.drives), c.expected) << c.name;
    EXPECT_TRUE(NeedsConfirmation(FolderLine("/srv/logos", {card})));
}

}  // namespace
}  // namespace tavolet::platform
