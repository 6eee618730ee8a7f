#include "platform/Drives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavolet::platform {
namespace {

std::vector<std::string> Texts(const std::vector<DriveLine>& lines) {
    std::vector<std::string> texts;
    for (const DriveLine& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(DriveKindText, NamesEachTypeAndUnknownCodes) {
    struct Case {
        unsigned type;
        const char* text;
    };
    const Case cases[] = {{2, "Сменный диск"}, {3, "Жесткий диск"}, {4, "Сетевой диск"}, {5, "CD-ROM"},
                          {6, "RAM-диск"},     {7, "(?)"},          {255, "(?)"},        {0xFFFFFFFFu, "(?)"}};
    for (const Case& c : cases) EXPECT_STREQ(DriveKindText(c.type), c.text) << c.type;
}

TEST(BuildDriveLines, TableOfTypes) {
    struct Case {
        const char* name;
        std::array<unsigned, 26> types;
        std::vector<std::string> lines;
    };
    std::array<unsigned, 26> none{};
    std::array<unsigned, 26> mixed{};
    mixed[0] = 1;   // A: no root folder
    mixed[2] = 3;   // C: fixed
    mixed[3] = 5;   // D: CD-ROM
    mixed[4] = 2;   // E: removable
    mixed[5] = 0;   // F: unknown
    mixed[6] = 4;   // G: network
    mixed[17] = 6;  // R: RAM disk
    mixed[25] = 9;  // Z: a code the table does not know
    std::array<unsigned, 26> all{};
    all.fill(2);
    const Case cases[] = {
        {"no drives", none, {}},
        {"each kind in letter order",
         mixed,
         {" C:     Жесткий диск", " D:     CD-ROM", " E:     Сменный диск", " G:     Сетевой диск", " R:     RAM-диск",
          " Z:     (?)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Texts(BuildDriveLines(c.types)), c.lines) << c.name;

    const std::vector<DriveLine> every = BuildDriveLines(all);
    ASSERT_EQ(every.size(), 26u);
    for (std::size_t i = 0; i < every.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        EXPECT_EQ(every[i].text[1], letter);  // the letter is always the character at index 1
        EXPECT_EQ(every[i].text, std::string(" ") + letter + ":     Сменный диск");
        EXPECT_EQ(every[i].root.string(), std::string(1, letter) + ":\\");
        EXPECT_TRUE(every[i].mountPoint);
        EXPECT_EQ(every[i].type, DriveRemovable);
        EXPECT_EQ(every[i].name, std::string(1, letter) + ":");
    }
    std::array<unsigned, 26> kinds{};
    kinds[2] = 3;
    kinds[25] = 9;
    const std::vector<DriveLine> typed = BuildDriveLines(kinds);
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].type, DriveFixed);
    EXPECT_EQ(typed[1].type, 9u);  // an unknown code stays what it was: not removable
}

TEST(PreselectedDrive, FirstRemovableOrNone) {
    auto line = [](unsigned type) {
        DriveLine l;
        l.type = static_cast<DriveType>(type);
        return l;
    };
    struct Case {
        const char* name;
        std::vector<unsigned> types;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"empty list", {}, std::nullopt},
        {"only a fixed disk", {3}, std::nullopt},
        {"no removable among many", {3, 4, 5, 6, 9, 0}, std::nullopt},
        {"removable after fixed ones", {3, 4, 2, 2}, 2},
        {"removable first", {2, 3}, 0},
    };
    for (const Case& c : cases) {
        std::vector<DriveLine> lines;
        for (unsigned type : c.types) lines.push_back(line(type));
        EXPECT_EQ(PreselectedDrive(lines), c.expected) << c.name;
    }
    for (unsigned type = 0; type < 10; ++type) {
        EXPECT_EQ(NeedsConfirmation(line(type)), type != DriveRemovable) << type;
    }
}

TEST(FormatDriveSize, BinaryUnitsOneDecimalComma) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 Б"},
        {512, "512 Б"},
        {1023, "1023 Б"},
        {1024, "1,0 КБ"},
        {1536, "1,5 КБ"},
        {65536, "64,0 КБ"},
        {1048575, "1,0 МБ"},  // 1023,999 КБ rounds up into the next unit
        {1048576, "1,0 МБ"},
        {7948206080ull, "7,4 ГБ"},    // an "8 GB" card
        {8000000000ull, "7,5 ГБ"},    // 7,45 rounds half up
        {31914983424ull, "29,7 ГБ"},  // a "32 GB" card
        {1000204886016ull, "931,5 ГБ"},
        {1099511627776ull, "1,0 ТБ"},
        {std::uint64_t(5000) << 40, "5000,0 ТБ"},  // no unit above terabytes
        {~std::uint64_t(0), "16777216,0 ТБ"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDriveSize(c.bytes), c.text) << c.bytes;
}

TEST(ShortenMiddle, KeepsStartAndLongerEnd) {
    struct Case {
        const char* text;
        std::size_t max;
        const char* expected;
    };
    const Case cases[] = {
        {"/media/user/CARD", 24, "/media/user/CARD"},
        {"/media/abcdefghijklmnopqr", 25, "/media/abcdefghijklmnopqr"},  // exactly the limit
        {"/run/media/someone/3F2A-1B4C-LONG", 24, "/run/me…e/3F2A-1B4C-LONG"},
        {"/mnt/карта-памяти-очень-длинная", 16, "/mnt/…нь-длинная"},  // counts characters, not bytes
        {"abcdef", 4, "a…ef"},
        {"abcdef", 1, "…"},
        {"abcdef", 0, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenMiddle(c.text, c.max), c.expected) << c.text << " " << c.max;
}

}  // namespace
}  // namespace tavolet::platform
