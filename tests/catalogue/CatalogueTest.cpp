#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavolet {
namespace {

struct RecordingSink : CatalogueSink {
    std::vector<std::string> fatals, warnings, names;
    void fatal(const std::string& text) override { fatals.push_back(text); }
    void warning(const std::string& text) override { warnings.push_back(text); }
    void modelAdded(const DeviceInfo& device) override { names.push_back(device.name); }
};

struct Loaded {
    bool opened = false;
    std::vector<DeviceInfo> table;
    RecordingSink sink;
};

std::filesystem::path TempFile(const std::string& tag) {
    return std::filesystem::temp_directory_path() /
           ("tavolet-catalogue-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ".ini");
}

Loaded LoadText(const std::string& content) {
    const auto path = TempFile(::testing::UnitTest::GetInstance()->current_test_info()->name());
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }
    Loaded result;
    // Read as the current folder's devices.ini, so the texts name that.
    if (std::FILE* file = std::fopen(path.string().c_str(), "r")) {
        result.opened = true;
        ReadDeviceCatalogue(file, result.table, result.sink);
        std::fclose(file);
    }
    std::filesystem::remove(path);
    return result;
}

std::string LineWarning(int n) { return "Ошибка в devices.ini, строка " + std::to_string(n); }

const std::string kGood = "Reader:600:800:4:0:0:0:760:600:40\n";

TEST(CatalogueNumbers, ConvertsAsStrtoulBaseZeroWith32BitResult) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"600", 600},
        {"0x258", 600},
        {"0X258", 600},
        {"0600", 384},
        {"-5", -5},
        {"+7", 7},
        {"600abc", 600},
        {"", 0},
        {"abc", 0},
        {" \t 42", 42},
        {"600\r\n", 600},
        {"600 ", 600},
        {"0", 0},
        {"00", 0},
        {"08", 0},
        {"0x", 0},
        {"0xg", 0},
        {"-", 0},
        {"- 5", 0},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"4294967295", -1},
        {"0xFFFFFFFF", -1},
        {"4294967296", -1},
        {"-4294967296", -1},
        {"99999999999999999999999999", -1},
        {"0x1FFFFFFFF", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCatalogueNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(CatalogueSplit, SplitsAtEveryColonAndKeepsTheLineEnd) {
    char line[] = " a b ::x:\n";
    char* fields[kMaxFields];
    ASSERT_EQ(SplitFields(line, fields), 4);
    EXPECT_STREQ(fields[0], " a b ");
    EXPECT_STREQ(fields[1], "");
    EXPECT_STREQ(fields[2], "x");
    EXPECT_STREQ(fields[3], "\n");

    char single[] = "no colon";
    EXPECT_EQ(SplitFields(single, fields), 1);
    EXPECT_STREQ(fields[0], "no colon");
}

TEST(CatalogueSplit, StoresNoMoreThanSixtyFourFieldStarts) {
    std::string text;
    for (int i = 0; i < 70; ++i) text += std::to_string(i) + ":";
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* fields[kMaxFields + 1];
    fields[kMaxFields] = nullptr;
    ASSERT_EQ(SplitFields(line.data(), fields), kMaxFields);
    EXPECT_EQ(fields[kMaxFields], nullptr);
    EXPECT_STREQ(fields[62], "62");
    // The unsplit rest stays in the last field.
    EXPECT_EQ(std::string(fields[63]).substr(0, 6), "63:64:");
}

TEST(Catalogue, ReadsEveryFieldOfAModel) {
    Loaded l = LoadText(" Ex 6\" :0x258:0600:4:1:100000:10:-5:600abc:\r\n");
    ASSERT_TRUE(l.opened);
    ASSERT_EQ(l.table.size(), 1u);
    const DeviceInfo& d = l.table[0];
    EXPECT_EQ(d.name, " Ex 6\" ");
    EXPECT_EQ(d.width, 600);
    EXPECT_EQ(d.height, 384);
    EXPECT_EQ(d.bitsPerPixel, 4);
    EXPECT_EQ(d.packageFlag, 1);
    EXPECT_EQ(d.kind, OutputKind::FirmwarePackage);
    EXPECT_EQ(d.maxPackageSize, 100000);
    EXPECT_EQ(d.messageLeft, 10);
    EXPECT_EQ(d.messageTop, -5);
    EXPECT_EQ(d.messageWidth, 600);
    EXPECT_EQ(d.messageHeight, 0);
    EXPECT_TRUE(l.sink.warnings.empty());
    EXPECT_EQ(l.sink.names, std::vector<std::string>{" Ex 6\" "});
}

TEST(Catalogue, LinesAndWarningsTable) {
    const std::string longName(1100, 'N');
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> names;
        std::vector<int> badLines;
    };
    const std::vector<Case> cases = {
        {"empty file", "", {}, {}},
        {"six lines, 2 and 5 bad",
         "A:1:1:1:0:0:0:0:0:0\nbad line\nB:1:1:1:0:0:0:0:0:0\nC:1:1:1:0:0:0:0:0:0\n;comment\nD:1:1:1:0:0:0:0:0:0\n",
         {"A", "B", "C", "D"},
         {2, 5}},
        {"nine colons accepted, eight rejected", "A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0\n", {"A"}, {2}},
        {"twelve fields accepted", "A:1:1:1:0:0:0:0:0:0:x:y\n", {"A"}, {}},
        {"CR LF line ends", "A:1:1:1:0:0:0:0:0:7\r\nB:1:1:1:0:0:0:0:0:8\r\n", {"A", "B"}, {}},
        {"blank line at the end", kGood + "\n", {"Reader"}, {2}},
        {"blank line in the middle", kGood + "\n" + kGood, {"Reader", "Reader"}, {2}},
        {"no line break at the end", "A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0:0", {"A", "B"}, {}},
        {"duplicate names", kGood + kGood, {"Reader", "Reader"}, {}},
        // 1023 characters are read first (no colon: a bad line 1); the rest of
        // the line is read as line 2 and is a model of its own.
        {"line longer than 1023 characters",
         longName + ":1:1:1:0:0:0:0:0:0\n" + kGood,
         {std::string(1100 - 1023, 'N'), "Reader"},
         {1}},
        {"more than 64 fields accepted", "A:1:1:1:0:0:0:0:0:0" + std::string(80, ':') + "\n", {"A"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = LoadText(c.content);
        ASSERT_TRUE(l.opened);
        EXPECT_TRUE(l.sink.fatals.empty());
        EXPECT_EQ(l.sink.names, c.names);
        ASSERT_EQ(l.table.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(l.table[i].name, c.names[i]);
        std::vector<std::string> expectedWarnings;
        for (int n : c.badLines) expectedWarnings.push_back(LineWarning(n));
        EXPECT_EQ(l.sink.warnings, expectedWarnings);
    }
}

TEST(Catalogue, CrLfLeavesTheLastNumberIntact) {
    Loaded l = LoadText("A:600:800:4:0:0:0:760:600:40\r\n");
    ASSERT_EQ(l.table.size(), 1u);
    EXPECT_EQ(l.table[0].messageHeight, 40);
}

TEST(Catalogue, KindFollowsPackageFlag) {
    const std::pair<const char*, OutputKind> cases[] = {
        {"0", OutputKind::CardFiles},       {"00", OutputKind::CardFiles},      {"", OutputKind::CardFiles},
        {"1", OutputKind::FirmwarePackage}, {"8", OutputKind::FirmwarePackage}, {"-1", OutputKind::FirmwarePackage},
    };
    for (const auto& [flag, kind] : cases) {
        Loaded l = LoadText(std::string("A:1:1:1:") + flag + ":0:0:0:0:0\n");
        ASSERT_EQ(l.table.size(), 1u);
        EXPECT_EQ(l.table[0].kind, kind) << "packageFlag " << flag;
    }
}

TEST(Catalogue, MissingFileIsFatalAndLoadsNothing) {
    std::vector<DeviceInfo> table(3);
    RecordingSink sink;
    EXPECT_FALSE(LoadDeviceCatalogue("/nonexistent/folder/devices.ini", table, sink));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(sink.fatals, std::vector<std::string>{"Не могу открыть /nonexistent/folder/devices.ini"});
    EXPECT_TRUE(sink.warnings.empty());
    EXPECT_TRUE(sink.names.empty());
}

TEST(Catalogue, KeepsTwoHundredFiftySixModelsAndWarnsOnceAboutTheRest) {
    std::string content;
    for (int i = 0; i < 260; ++i) content += "M" + std::to_string(i) + ":1:1:1:0:0:0:0:0:0\n";
    content += "bad\n";
    Loaded l = LoadText(content);
    ASSERT_EQ(l.table.size(), 256u);
    EXPECT_EQ(l.sink.names.size(), 256u);
    EXPECT_EQ(l.table.back().name, "M255");
    ASSERT_EQ(l.sink.warnings.size(), 2u);
    EXPECT_EQ(l.sink.warnings[0], "В devices.ini больше 256 моделей.\nСтрока 257 и следующие за ней модели пропущены");
    EXPECT_EQ(l.sink.warnings[1], LineWarning(261));
}

TEST(Catalogue, ExampleCatalogueLoadsCleanly) {
    std::vector<DeviceInfo> table;
    RecordingSink sink;
    ASSERT_TRUE(LoadDeviceCatalogue(TAVOLET_SOURCE_DIR "/examples/devices.ini", table, sink));
    EXPECT_TRUE(sink.warnings.empty());
    ASSERT_GE(table.size(), 5u);
    bool depths[9] = {};
    bool kinds[2] = {};
    bool noMessageArea = false;
    for (const DeviceInfo& d : table) {
        if (d.bitsPerPixel >= 0 && d.bitsPerPixel <= 8) depths[d.bitsPerPixel] = true;
        kinds[d.kind == OutputKind::FirmwarePackage] = true;
        noMessageArea |= d.messageWidth == 0 || d.messageHeight == 0;
    }
    for (int depth : {1, 2, 3, 4, 8}) EXPECT_TRUE(depths[depth]) << depth;
    EXPECT_TRUE(kinds[0] && kinds[1]);
    EXPECT_TRUE(noMessageArea);
}

}  // namespace
}  // namespace tavolet
