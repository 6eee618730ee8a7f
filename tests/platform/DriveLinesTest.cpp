#include "platform/Drives.h"

#include <gtest/gtest.h>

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
    }
}

}  // namespace
}  // namespace tavolet::platform
