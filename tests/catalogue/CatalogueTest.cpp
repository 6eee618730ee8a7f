#include "catalogue/Catalogue.h"

#include "imaging/Framebuffer.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

// Keeps each kind of report in its own list, in the order of the calls. The order between a
// warning and a model name is therefore not recorded.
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

// The path depends only on the tag and gtest's random seed, so two calls with one tag in a run
// name the same file.
std::filesystem::path TempFile(const std::string& tag) {
    return std::filesystem::temp_directory_path() /
           ("tavolet-catalogue-" + tag + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ".ini");
}

Loaded LoadText(const std::string& content) {
    // LoadText must be called inside a test body, because gtest returns null for the current test
    // outside one. Calls in a loop reuse one path, each overwriting and then removing it.
    const auto path = TempFile(::testing::UnitTest::GetInstance()->current_test_info()->name());
    {
        // Binary mode keeps \r\n in the content as written. The end of the block flushes and
        // closes the stream before the file is opened for reading.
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

// The one warning for problems on `lines` of the current folder's devices.ini.
std::string Problems(const std::vector<std::string>& lines) {
    std::string text = "Ошибки в devices.ini:";
    for (const std::string& line : lines) text += "\n" + line;
    return text;
}

// A line that loads without a warning: name, width 600, height 800, 4 bits per pixel, package flag
// 0, then five more numbers ending in message width 600 and height 40.
const std::string kGood = "Reader:600:800:4:0:0:0:760:600:40\n";

TEST(CatalogueNumbers, ConvertsAsStrtoulBaseZeroWith32BitResult) {
    // isNumber: digits strtoul takes, then only blanks.
    struct Case {
        const char* text;
        std::int32_t expected;
        bool isNumber;
    };
    // The prefix picks the base: 0x258 is 2*256 + 5*16 + 8 = 600, and 0600 is octal, 6*64 = 384.
    // In 08 the octal digits end before the 8, so the value is 0 and the leftover makes it no
    // number. 2147483648 fits 32 unsigned bits and comes out as INT32_MIN, while 4294967296
    // saturates to 0xFFFFFFFF, which reads as -1, with or without a minus sign in front.
    const Case cases[] = {
        {"600", 600, true},
        {"0x258", 600, true},
        {"0X258", 600, true},
        {"0600", 384, true},
        {"-5", -5, true},
        {"+7", 7, true},
        {"600abc", 600, false},
        {"", 0, false},
        {"abc", 0, false},
        {"six hundred", 0, false},
        {" \t 42", 42, true},
        {"600\r\n", 600, true},
        {"600 ", 600, true},
        {"6 00", 6, false},
        {"0", 0, true},
        {"00", 0, true},
        {"08", 0, false},
        {"0x", 0, false},
        {"0xg", 0, false},
        {"-", 0, false},
        {"- 5", 0, false},
        {"-0x10", -16, true},
        {"2147483647", 2147483647, true},
        {"2147483648", INT32_MIN, true},
        {"-2147483648", INT32_MIN, true},
        {"4294967295", -1, true},
        {"0xFFFFFFFF", -1, true},
        {"4294967296", -1, true},
        {"-4294967296", -1, true},
        {"99999999999999999999999999", -1, true},
        {"0x1FFFFFFFF", -1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseCatalogueNumber(c.text), c.expected) << '"' << c.text << '"';
        const CatalogueNumber read = ReadCatalogueNumber(c.text);
        EXPECT_EQ(read.value, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(read.isNumber, c.isNumber) << '"' << c.text << '"';
    }
}

TEST(CatalogueSplit, SplitsAtEveryColonAndKeepsTheLineEnd) {
    // Must be a writable array, because splitting puts string ends into the text itself. Three
    // colons give four fields, the second one empty.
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
    // Builds 0:1: and so on up to 69:, whose 70 colons would make 71 fields without a limit.
    for (int i = 0; i < 70; ++i) text += std::to_string(i) + ":";
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    // One slot beyond the limit holds a null marker, so a write past the 64th entry shows up in
    // the check below.
    char* fields[kMaxFields + 1];
    fields[kMaxFields] = nullptr;
    ASSERT_EQ(SplitFields(line.data(), fields), kMaxFields);
    EXPECT_EQ(fields[kMaxFields], nullptr);
    EXPECT_STREQ(fields[62], "62");
    // The unsplit rest stays in the last field.
    EXPECT_EQ(std::string(fields[63]).substr(0, 6), "63:64:");
}

// A model with its numbers in the order of a line's fields.
DeviceInfo Model(const char* name, const std::array<std::int32_t, kFieldsPerModel - 1>& n) {
    // n[3] goes in twice, as the stored package flag and as the source of the kind, so an expected
    // model cannot disagree with its own flag.
    return {KindOfPackageFlag(n[3]), name, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]};
}

// Every line that gave a usable model before still gives the same model;
// the ones with junk in a field are now also reported.
TEST(Catalogue, StoredLinesGiveTheModelsTheyAlwaysGave) {
    struct Case {
        std::string line;
        DeviceInfo model;
        bool reported;
    };
    const Case cases[] = {
        {"Reader:600:800:4:0:0:0:760:600:40\n", Model("Reader", {600, 800, 4, 0, 0, 0, 760, 600, 40}), false},
        {"Pack:600:800:2:1:262144:0:770:600:30\r\n", Model("Pack", {600, 800, 2, 1, 262144, 0, 770, 600, 30}), false},
        {" Ex 6\" :0x258:0600:3:8:0X10: 10:-5:+7:\t1 \n", Model(" Ex 6\" ", {600, 384, 3, 8, 16, 10, -5, 7, 1}), false},
        {"Wide:1404:1872:8:-1:99999999999:4294967295:0:0:0", Model("Wide", {1404, 1872, 8, -1, -1, -1, 0, 0, 0}),
         false},
        {"Extra fields:1:1:1:0:0:0:0:0:0:x:y\n", Model("Extra fields", {1, 1, 1, 0, 0, 0, 0, 0, 0}), false},
        {":1:1:1:0:0:0:0:0:0\n", Model("", {1, 1, 1, 0, 0, 0, 0, 0, 0}), false},
        {"\xCA\xED\xE8\xE3\xE0:600:800:4:0:0:0:0:0:0\n", Model("\xCA\xED\xE8\xE3\xE0", {600, 800, 4, 0, 0, 0, 0, 0, 0}),
         false},
        {"Junk:600px:800:4::0:0:0:600abc:\r\n", Model("Junk", {600, 800, 4, 0, 0, 0, 0, 600, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Loaded l = LoadText(c.line);
        ASSERT_EQ(l.table.size(), 1u);
        EXPECT_EQ(l.table[0], c.model);
        EXPECT_EQ(l.sink.names, std::vector<std::string>{c.model.name});
        EXPECT_EQ(l.sink.warnings.size(), c.reported ? 1u : 0u);
    }
}

TEST(Catalogue, LinesModelsAndReasonsTable) {
    const std::string longName(1100, 'N');
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> names;
        std::vector<std::string> problems;  // after the heading; none: no warning at all
    };
    const std::vector<Case> cases = {
        {"empty file", "", {}, {}},
        {"blank and comment lines",
         "\n  \t\r\n# A:1:1:1:0:0:0:0:0:0\n  ;B:1:1:1:0:0:0:0:0:0\n" + kGood + "\n",
         {"Reader"},
         {}},
        {"too few fields",
         "bad line\n" + kGood + "B:1:1:1:0:0:0:0:0\n",
         {"Reader"},
         {"Строка 1 пропущена: мало полей (1 из 10)", "Строка 3 пропущена: мало полей (9 из 10)"}},
        {"a size that is no number",
         "A:six hundred:800:4:0:0:0:0:0:0\n",
         {},
         {"Строка 1 пропущена: поле 2 (ширина) — не число: \"six hundred\""}},
        {"junk in a message field keeps the model",
         "A:600:800:4:0:0:0:0:600px:40\r\n",
         {"A"},
         {"Строка 1: поле 9 (ширина сообщения) — не число: \"600px\""}},
        {"an empty field",
         "A:600:800:4:0:0:0:0:0:\n",
         {"A"},
         {"Строка 1: поле 10 (высота сообщения) — не число: \"\""}},
        {"zero or negative sizes",
         "A:0:800:4:0:0:0:0:0:0\nB:600:-1:4:0:0:0:0:0:0\n",
         {},
         {"Строка 1 пропущена: размер экрана 0 × 800: ширина и высота должны быть больше нуля",
          "Строка 2 пропущена: размер экрана 600 × -1: ширина и высота должны быть больше нуля"}},
        {"depths without a pixel layout",
         "A:600:800:5:0:0:0:0:0:0\nB:600:800:0:0:0:0:0:0:0\n",
         {},
         {"Строка 1 пропущена: глубину 5 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8",
          "Строка 2 пропущена: глубину 0 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"}},
        {"every problem of a line",
         "A:x:800:16:0:0:0:0:0:y\n",
         {},
         {"Строка 1 пропущена: поле 2 (ширина) — не число: \"x\"",
          "Строка 1 пропущена: поле 10 (высота сообщения) — не число: \"y\"",
          "Строка 1 пропущена: глубину 16 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8"}},
        {"a name used twice",
         kGood + "Other:1:1:1:0:0:0:0:0:0\n" + kGood,
         {"Reader", "Other", "Reader (строка 3)"},
         {"Строка 3: имя \"Reader\" уже есть в строке 1, эта модель названа \"Reader (строка 3)\""}},
        {"the new name taken too",
         "A:1:1:1:0:0:0:0:0:0\nA (строка 3):1:1:1:0:0:0:0:0:0\nA:1:1:1:0:0:0:0:0:0\n",
         {"A", "A (строка 3)", "A (строка 3) (строка 3)"},
         {"Строка 3: имя \"A\" уже есть в строке 1, эта модель названа \"A (строка 3) (строка 3)\""}},
        {"one name in Windows-1251 and in UTF-8",
         "\xCA\xED\xE8\xE3\xE0:1:1:1:0:0:0:0:0:0\nКнига:1:1:1:0:0:0:0:0:0\n",
         {"\xCA\xED\xE8\xE3\xE0", "Книга (строка 2)"},
         {"Строка 2: имя \"Книга\" уже есть в строке 1, эта модель названа \"Книга (строка 2)\""}},
        {"a skipped line's name is free",
         "A:0:1:1:0:0:0:0:0:0\nA:1:1:1:0:0:0:0:0:0\n",
         {"A"},
         {"Строка 1 пропущена: размер экрана 0 × 1: ширина и высота должны быть больше нуля"}},
        {"no line break at the end", "A:1:1:1:0:0:0:0:0:0\nB:1:1:1:0:0:0:0:0:0", {"A", "B"}, {}},
        // 1023 characters are read first (no colon); the rest of the line is
        // read as line 2 and is a model of its own.
        {"line longer than 1023 characters",
         longName + ":1:1:1:0:0:0:0:0:0\n" + kGood,
         {std::string(1100 - 1023, 'N'), "Reader"},
         {"Строка 1 пропущена: мало полей (1 из 10)"}},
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
        // Without problems no warning may arrive, not even one holding just the heading.
        const std::vector<std::string> expected =
            c.problems.empty() ? std::vector<std::string>{} : std::vector<std::string>{Problems(c.problems)};
        EXPECT_EQ(l.sink.warnings, expected);
    }
}

TEST(Catalogue, CrLfLeavesTheLastNumberIntact) {
    // The last field reads as 40\r\n; conversion ends at the \r, so the value stays 40.
    Loaded l = LoadText("A:600:800:4:0:0:0:760:600:40\r\n");
    ASSERT_EQ(l.table.size(), 1u);
    EXPECT_EQ(l.table[0].messageHeight, 40);
}

// The value of the flag decides, not its spelling: 00 and an empty field read as 0 and give card
// files, while 1, 8 and -1 give a package.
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
    // Starts with three models, so that the emptiness check proves a failed open also clears the
    // caller's table.
    std::vector<DeviceInfo> table(3);
    RecordingSink sink;
    EXPECT_FALSE(LoadDeviceCatalogue("/nonexistent/folder/devices.ini", table, sink));
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(sink.fatals, std::vector<std::string>{"Не могу открыть /nonexistent/folder/devices.ini"});
    EXPECT_TRUE(sink.warnings.empty());
    EXPECT_TRUE(sink.names.empty());
}

TEST(Catalogue, KeepsTwoHundredFiftySixModelsAndSaysSoInTheSameMessage) {
    std::string content;
    for (int i = 0; i < 260; ++i) content += "M" + std::to_string(i) + ":1:1:1:0:0:0:0:0:0\n";
    content += "bad\n";
    Loaded l = LoadText(content);
    ASSERT_EQ(l.table.size(), 256u);
    EXPECT_EQ(l.sink.names.size(), 256u);
    EXPECT_EQ(l.table.back().name, "M255");
    EXPECT_EQ(l.sink.warnings,
              std::vector<std::string>{Problems({"Строка 261 пропущена: мало полей (1 из 10)",
                                                 "В devices.ini больше 256 моделей.\nСтрока 257 и следующие за "
                                                 "ней модели пропущены"})});
}

TEST(Catalogue, ListsTwentyProblemsAndCountsTheRest) {
    std::string content;
    for (int i = 0; i < 25; ++i) content += "bad\n";
    const Loaded l = LoadText(content);
    std::vector<std::string> listed;
    for (int i = 1; i <= 20; ++i) listed.push_back("Строка " + std::to_string(i) + " пропущена: мало полей (1 из 10)");
    listed.push_back("…и ещё ошибок: 5");
    EXPECT_EQ(l.sink.warnings, std::vector<std::string>{Problems(listed)});
}

// The catalogue's rule and the framebuffer's layouts agree.
TEST(Catalogue, WritableDepthsAreTheOnesWithAPixelLayout) {
    // Going past 255 covers values that would look valid if a depth were cut to eight bits, such
    // as 257, which would become 1.
    for (int depth = -300; depth <= 300; ++depth) EXPECT_EQ(IsWritableDepth(depth), HasPixelLayout(depth)) << depth;
    EXPECT_FALSE(IsWritableDepth(INT32_MIN));
    EXPECT_FALSE(IsWritableDepth(INT32_MAX));
}

TEST(Catalogue, ExampleCatalogueLoadsCleanly) {
    std::vector<DeviceInfo> table;
    RecordingSink sink;
    ASSERT_TRUE(LoadDeviceCatalogue(TAVOLET_SOURCE_DIR "/examples/devices.ini", table, sink));
    EXPECT_TRUE(sink.warnings.empty());
    // Five depths are looked for below and a model has one depth, so fewer than five models could
    // not cover them.
    ASSERT_GE(table.size(), 5u);
    bool depths[9] = {};
    bool kinds[2] = {};
    bool noMessageArea = false;
    for (const DeviceInfo& d : table) {
        if (d.bitsPerPixel >= 0 && d.bitsPerPixel <= 8) depths[d.bitsPerPixel] = true;
        // The comparison serves as the index: false is slot 0 for card files, true is slot 1 for
        // packages.
        kinds[d.kind == OutputKind::FirmwarePackage] = true;
        noMessageArea |= d.messageWidth == 0 || d.messageHeight == 0;
    }
    for (int depth : {1, 2, 3, 4, 8}) EXPECT_TRUE(depths[depth]) << depth;
    EXPECT_TRUE(kinds[0] && kinds[1]);
    EXPECT_TRUE(noMessageArea);
}

}  // namespace
}  // namespace tavolet
