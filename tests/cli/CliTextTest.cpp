// End-to-end: the text layer options of `tavolet-cli make`.

#include "cli/CliTestSupport.h"
#include "imaging/Framebuffer.h"
#include "imaging/LogoJob.h"
#include "imaging/text/QtTextRasterizer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// 200 × 120 at 16 grays with a message strip at the bottom; a 1-bit package model.
constexpr const char* kCatalogue =
    "Text 4bpp:200:120:4:0:0:0:100:200:20\n"
    "Text 1bpp:160:100:1:8:65536:0:0:0:0\n";

DeviceInfo TextModel() {
    DeviceInfo d;
    d.width = 200;
    d.height = 120;
    d.bitsPerPixel = 4;
    return d;
}

class CliText : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", kCatalogue);
        MakePicture(work_ / "photo.jpg", 200, 150, 3);
        std::filesystem::create_directories(card_);
    }
    CliRun Make(std::vector<std::string> args) const {
        args.insert(args.begin(), {"make", "--model-index", "1", "--card", card_.string()});
        return RunCli(args, work_.path(), testsupport::English());
    }
    // The startup frame of logo.bin.
    std::vector<std::uint8_t> StartupFrame() const {
        std::vector<std::uint8_t> bytes = ReadBytes(card_ / "jinke" / "logo" / "logo.bin");
        bytes.resize(200 * 120 / 2);
        return bytes;
    }

    TempFolder work_{"work"};
    std::filesystem::path card_ = work_ / "card";
};

// ---- usage errors ----

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* reason;
};

const UsageCase kUsage[] = {
    {"size_too_small", {"--startup-text", "a", "--startup-text-size", "5"}, "from 6 to 400"},
    {"size_not_a_number", {"--startup-text", "a", "--startup-text-size", "12px"}, "--startup-text-size"},
    {"align_unknown", {"--startup-text", "a", "--startup-text-align", "justify"}, "left, center or right"},
    {"place_unknown", {"--shutdown-text", "a", "--shutdown-text-place", "left"}, "top, middle or bottom"},
    {"colour_unknown", {"--startup-text", "a", "--startup-text-color", "red"}, "black or white"},
    {"plate_unknown", {"--startup-text", "a", "--startup-text-plate", "gray"}, "none, white or black"},
    {"pos_not_two_numbers", {"--startup-text", "a", "--startup-text-pos", "10"}, "LEFT,TOP"},
    {"place_and_pos",
     {"--startup-text", "a", "--startup-text-place", "top", "--startup-text-pos", "1,1"},
     "either --startup-text-place or --startup-text-pos"},
    {"text_and_file", {"--startup-text", "a", "--startup-text-file", "t.txt"}, "either --startup-text or"},
    {"settings_without_text", {"--shutdown-text-bold"}, "need --shutdown-text TEXT"},
    {"empty_text", {"--startup-text", ""}, "not an empty one"},
    {"text_not_utf8", {"--startup-text", "\xFF\xFE"}, "not UTF-8"},
    {"text_twice", {"--startup-text", "a", "--startup-text", "b"}, "given twice"},
};

class CliTextUsage : public CliText, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliTextUsage, ExitsWithTwoAndSaysWhy) {
    const CliRun run = Make(GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, GetParam().reason)) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(card_));
}

INSTANTIATE_TEST_SUITE_P(Options, CliTextUsage, ::testing::ValuesIn(kUsage),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- texts that cannot be drawn ----

TEST_F(CliText, TextsThatCannotBeDrawnAreRefusedAndNothingWritten) {
    WriteText(work_ / "empty.txt", "");
    WriteText(work_ / "newlines.txt", "\n\n");
    WriteBytes(work_ / "latin1.txt", {'J', 0xF6, 'r', 'g'});
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--startup-text-file", "empty.txt"}, "is empty"},
        {{"--startup-text-file", "newlines.txt"}, "is empty"},
        {{"--startup-text-file", "latin1.txt"}, "not UTF-8"},
        {{"--startup-text-file", "missing.txt"}, "does not exist"},
        {{"--startup-text", "Эта книга принадлежит Ивану", "--startup-text-size", "40"}, "does not fit"},
    };
    for (const auto& c : cases) {
        const CliRun run = Make(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.reason;
        EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
        EXPECT_TRUE(std::filesystem::is_empty(card_)) << c.reason;
    }
}

TEST_F(CliText, AMissingFontIsReplacedWithAWarning) {
    const CliRun run = Make({"--startup-text", "Иван", "--startup-text-font", "No Such Font 4711"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "\"No Such Font 4711\" is not installed: the text is drawn in DejaVu Sans"))
        << run.err;
    // As if the default had been asked for.
    const std::vector<std::uint8_t> replaced = StartupFrame();
    ASSERT_EQ(Make({"--startup-text", "Иван"}).exitCode, 0);
    EXPECT_EQ(StartupFrame(), replaced);
}

// ---- the frame written ----

// What the core lays onto the frame for this text, drawn here the same way.
TextStamp Expected(const std::string& text, int size, TextInk ink, TextPlate plate) {
    static QtTextRasterizer fonts;
    TextRequest request;
    request.utf8 = text;
    request.family = kDefaultTextFamily;
    request.pixelSize = size;
    request.maxWidth = 1000;
    request.maxHeight = 1000;
    return MakeTextStamp(fonts.Rasterize(request).coverage, TextPadding(size), ink, plate);
}

TEST_F(CliText, TheWrittenFrameHoldsTheTextWhereTheOptionsPutIt) {
    const TextStamp stamp = Expected("Иван\n8 912", 20, TextInk::white, TextPlate::black);
    const struct {
        std::vector<std::string> place;
        Placement at;
    } cases[] = {
        {{"--startup-text-pos", "30,20"}, {30, 20}},
        {{"--startup-text-pos", "-50,500"}, {0, 120 - stamp.height}},  // kept on the screen
        {{"--startup-text-place", "top"}, {(200 - stamp.width) / 2, 8}},
        {{}, {(200 - stamp.width) / 2, 100 - stamp.height - 8}},  // just above the message area
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--startup-text",       "Иван\n8 912", "--startup-text-size",  "20",
                                         "--startup-text-color", "white",       "--startup-text-plate", "black"};
        args.insert(args.end(), c.place.begin(), c.place.end());
        const CliRun run = Make(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::uint8_t> expected(200 * 120 / 2, 0xFF);
        LogoJob job;
        job.text = &stamp;
        job.textPlace = c.at;
        RenderJob(job, TextModel(), expected);
        EXPECT_EQ(StartupFrame(), expected) << c.at.left << "," << c.at.top;
    }
}

TEST_F(CliText, TextOverAPictureAndInTheDryRun) {
    const CliRun run = Make({"--startup", "photo.jpg", "--startup-dither", "--startup-text", "Иван",
                             "--startup-text-plate", "white", "--startup-text-pos", "10,10", "--startup-text-bold"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::uint8_t> frame = StartupFrame();
    // The plate's corner is white on the dithered photo; glyph cores black.
    EXPECT_EQ(*UnpackPixel(frame, 10 * 200 + 10, 4), 15);
    const CliRun plain = Make({"--startup", "photo.jpg", "--startup-dither"});
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_NE(StartupFrame(), frame);
    // A package's size in the dry run is that of the package written, text and all.
    const std::vector<std::string> text = {
        "--startup-dither",     "--startup-text", "Иван\nПетров\n8 912", "--startup-text-size", "14",
        "--startup-text-plate", "white"};
    const auto package = [&](const std::vector<std::string>& head, bool withText) {
        std::vector<std::string> args = head;
        args.insert(args.end(), {"--model-index", "2", "--startup", "photo.jpg"});
        if (withText) args.insert(args.end(), text.begin(), text.end());
        return RunCli(args, work_.path(), testsupport::English());
    };
    const CliRun dry = package({"make", "--dry-run"}, true);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    ASSERT_EQ(package({"make", "--card", card_.string()}, true).exitCode, 0);
    const std::vector<std::uint8_t> withText = ReadBytes(card_ / "ZOVIDERE.PAK");
    EXPECT_EQ(dry.out, "ZOVIDERE.PAK: " + std::to_string(withText.size()) + " of 65536 bytes\n");
    ASSERT_EQ(package({"make", "--card", card_.string()}, false).exitCode, 0);
    EXPECT_NE(ReadBytes(card_ / "ZOVIDERE.PAK"), withText);
}

}  // namespace
}  // namespace tavolet::clitest
