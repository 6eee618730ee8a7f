#include "catalogue/MeasuredGrays.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueEdit.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

struct Messages : CatalogueSink {
    std::vector<std::string> warnings;
    void fatal(const std::string&) override {}
    void warning(const std::string& text) override { warnings.push_back(text); }
    void modelAdded(const DeviceInfo&) override {}
};

struct Read {
    std::vector<DeviceInfo> table;
    std::vector<std::string> warnings;
};

Read ReadText(const std::string& content) {
    Read read;
    std::FILE* file = std::tmpfile();
    std::fputs(content.c_str(), file);
    std::rewind(file);
    Messages sink;
    ReadDeviceCatalogue(file, read.table, sink);
    std::fclose(file);
    read.warnings = sink.warnings;
    return read;
}

TEST(MeasuredGraysField, IsReadOrReportedAndTheModelKept) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<double> grays;
        std::string problem;  // the message's line; empty: no message
    };
    const std::string head = "A:600:800:2:0:0:0:0:0:0:";
    const std::string taken = "Строка 1: поле 11 (оттенки экрана): ";
    const std::string kept = "; модель взята без них";
    const std::vector<Case> cases = {
        {"one per level", head + "grays=0,40,70,100\n", {0, 40, 70, 100}, ""},
        {"fewer points, decimals, blanks, CR LF", head + "grays= 0, 62.5 ,100 \r\n", {0, 62.5, 100}, ""},
        {"equal neighbours", head + "grays=0,0,100,100\n", {0, 0, 100, 100}, ""},
        {"fields after it ignored", head + "grays=0,100:later:fields\n", {0, 100}, ""},
        {"another eleventh field ignored", head + "x\n", {}, ""},
        {"key without values", head + "grays=\n", {}, taken + "значение 1 — не число: \"\"" + kept},
        {"a word", head + "grays=0,abc,100\n", {}, taken + "значение 2 — не число: \"abc\"" + kept},
        {"a decimal comma", head + "grays=0;12,5;100\n", {}, taken + "значение 1 — не число: \"0;12\"" + kept},
        {"too many", head + "grays=0,10,20,50,100\n", {}, taken + "значений 5, а нужно от 2 до 4" + kept},
        {"too few", head + "grays=100\n", {}, taken + "значений 1, а нужно от 2 до 4" + kept},
        {"above 100", head + "grays=0,120,100\n", {}, taken + "значение 2 (120) вне 0–100" + kept},
        {"below 0", head + "grays=0,-5,100\n", {}, taken + "значение 2 (-5) вне 0–100" + kept},
        {"no white at the end",
         head + "grays=0,50,90\n",
         {},
         taken + "первое значение должно быть 0, последнее 100" + kept},
        {"no black first",
         head + "grays=5,50,100\n",
         {},
         taken + "первое значение должно быть 0, последнее 100" + kept},
        {"decreasing", head + "grays=0,60,40.5,100\n", {}, taken + "значение 3 (40.5) меньше предыдущего (60)" + kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadText(c.line);
        ASSERT_EQ(read.table.size(), 1u);
        EXPECT_EQ(read.table[0].grays, c.grays);
        EXPECT_EQ(read.table[0].width, 600);
        const std::vector<std::string> expected = c.problem.empty()
                                                      ? std::vector<std::string>{}
                                                      : std::vector<std::string>{"Ошибки в devices.ini:\n" + c.problem};
        EXPECT_EQ(read.warnings, expected);
    }
    // A line left out says only why: its grays are not read at all.
    const Read skipped = ReadText("A:0:800:2:0:0:0:0:0:0:grays=bad\n");
    EXPECT_TRUE(skipped.table.empty());
    EXPECT_EQ(skipped.warnings, std::vector<std::string>{"Ошибки в devices.ini:\nСтрока 1 пропущена: размер экрана 0 × "
                                                         "800: ширина и высота должны быть больше нуля"});
}

// The line a calibration writes reads back as the same model; the ten
// fields before it stay the line the backups and the pattern name.
TEST(MeasuredGraysField, WrittenLineReadsBack) {
    DeviceInfo device;
    device.name = "Reader";
    device.width = 600;
    device.height = 800;
    device.bitsPerPixel = 8;
    device.grays = {0, 3.5, 9.1, 15, 22.2, 29, 36, 43.3, 50, 57, 64.4, 71, 78, 85.5, 91, 96.1, 100};
    const std::string line = CatalogueLineWithGrays(device);
    EXPECT_EQ(line,
              "Reader:600:800:8:0:0:0:0:0:0:grays=0,3.5,9.1,15,22.2,29,36,43.3,50,57,64.4,71,78,85.5,91,96.1,100");
    EXPECT_EQ(CatalogueLineOf(device), "Reader:600:800:8:0:0:0:0:0:0");
    const Read read = ReadText(line + "\n");
    ASSERT_EQ(read.table.size(), 1u);
    EXPECT_EQ(read.table[0], device);
    EXPECT_TRUE(read.warnings.empty());
    device.grays.clear();
    EXPECT_EQ(CatalogueLineWithGrays(device), CatalogueLineOf(device));
}

// A measured model's line goes into a catalogue with its grays, in the
// place of its old line, the rest of the file as it was.
TEST(MeasuredGraysField, GoWithTheModelIntoACatalogue) {
    const std::string content = "# readers\r\nA:600:800:2:0:0:0:0:0:0\r\nB:1:1:1:0:0:0:0:0:0\r\n";
    DeviceInfo a = ReadText(content).table.front();
    a.grays = {0, 20.5, 61, 100};
    EXPECT_TRUE(CheckModel(a).sound());
    EXPECT_EQ(CheckModel(a).model, a);
    EXPECT_EQ(WithModelLine(content, a),
              "# readers\r\nA:600:800:2:0:0:0:0:0:0:grays=0,20.5,61,100\r\nB:1:1:1:0:0:0:0:0:0\r\n");
    // Its grays make the line too long for the catalogue to read at once.
    a.name = std::string(980, 'n');
    a.grays = {0, 11.1, 22.2, 100};
    ASSERT_TRUE(CheckModelFields(FieldsOf(a)).sound());
    EXPECT_FALSE(CheckModel(a).sound());
}

TEST(MeasuredGrays, LevelsBetweenPointsAreInterpolated) {
    // Three points over 16 levels: at levels 0, 7.5 and 15.
    const std::vector<double> lightness = LevelLightnesses(std::vector<double>{0, 60, 100}, 16);
    ASSERT_EQ(lightness.size(), 16u);
    EXPECT_DOUBLE_EQ(lightness[0], 0);
    EXPECT_DOUBLE_EQ(lightness[7], 60 * 7 / 7.5);
    EXPECT_DOUBLE_EQ(lightness[8], 60 + 40 * 0.5 / 7.5);
    EXPECT_DOUBLE_EQ(lightness[15], 100);
    // One per level: the values themselves.
    EXPECT_EQ(LevelLightnesses(std::vector<double>{0, 30, 31, 100}, 4), (std::vector<double>{0, 30, 31, 100}));
}

TEST(MeasuredGrays, CalibrationPointsPerDepth) {
    for (const int bpp : {1, 2, 3, 4}) {
        EXPECT_EQ(GraysPointCount(bpp), 1 << bpp);
        std::vector<int> all;
        for (int level = 0; level < (1 << bpp); ++level) all.push_back(level);
        EXPECT_EQ(MeasuredLevels(bpp), all);
    }
    EXPECT_EQ(GraysPointCount(8), 17);
    // Point i lies at level 15.9375 × i: between two levels but for the ends.
    const std::vector<int> levels = MeasuredLevels(8);
    ASSERT_EQ(levels.size(), 32u);
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[1], 15);
    EXPECT_EQ(levels[2], 16);
    EXPECT_EQ(levels[30], 240);
    EXPECT_EQ(levels[31], 255);
    // A straight line through the measured levels gives its points back.
    std::vector<double> measured;
    for (const int level : levels) measured.push_back(level * 100.0 / 255);
    const std::vector<double> points = GraysPointsOf(measured, 8);
    ASSERT_EQ(points.size(), 17u);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(points[i], static_cast<double>(i) * 100.0 / 16, 1e-9) << i;
    // And those points, read as a field, give every level of the line.
    const std::vector<double> lightness = LevelLightnesses(points, 256);
    for (int level = 0; level < 256; ++level) EXPECT_NEAR(lightness[level], level * 100.0 / 255, 1e-9);
}

TEST(MeasuredGrays, LightnessAndLightAreInverse) {
    EXPECT_DOUBLE_EQ(LightnessOfLight(0), 0);
    EXPECT_DOUBLE_EQ(LightnessOfLight(1), 100);
    EXPECT_NEAR(LightnessOfLight(0.18), 49.5, 0.05);
    for (double lightness = 0; lightness <= 100; lightness += 0.25) {
        EXPECT_NEAR(LightnessOfLight(LightOfLightness(lightness)), lightness, 1e-9);
    }
    EXPECT_EQ(GraysValueText(12.46), "12.5");
    EXPECT_EQ(GraysValueText(30.04), "30");
    EXPECT_EQ(GraysValueText(99.96), "100");
}

TEST(GraysCurveText, ABarPerPointByItsValueThenTheValues) {
    const std::vector<std::pair<std::vector<double>, std::string>> cases = {
        {{0, 30, 45, 70, 100}, "▁▃▄▆█ 0, 30, 45, 70, 100"},
        {{0, 100}, "▁█ 0, 100"},
        {{0, 12.5, 100}, "▁▂█ 0, 12.5, 100"},
        {{}, ""},
    };
    for (const auto& [points, text] : cases) EXPECT_EQ(GraysCurveText(points), text);
}

}  // namespace
}  // namespace tavolet
