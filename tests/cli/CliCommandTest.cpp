// End-to-end: the command line's answers to wrong input, damaged card files
// and odd paths.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"
#include "output/Md5.h"
#include "output/Package.h"
#include "output/UserMessage.h"

#include <QImageReader>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A work folder with the test catalogue, two pictures and an empty card.
class CliFixture : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", TestCatalogueText());
        MakePicture(work_ / "start.jpg", 70, 50, 1);
        MakePicture(work_ / "stop.bmp", 30, 20, 2);
        std::filesystem::create_directories(card_);
    }
    CliRun Run(const std::vector<std::string>& args) const { return RunCli(args, work_.path()); }
    // For the command line's own texts, English in the source.
    CliRun RunEnglish(const std::vector<std::string>& args) const { return RunCli(args, work_.path(), English()); }

    TempFolder work_{"work"};
    std::filesystem::path card_ = work_ / "card";
};

// ---- usage errors -------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string> args;  // "CARD" stands for the card folder
    const char* reason;             // part of the one-line reason
};

std::ostream& operator<<(std::ostream& out, const UsageCase& c) { return out << c.name; }

const UsageCase kUsageCases[] = {
    {"no_command", {}, "no command given"},
    {"unknown_command", {"frobnicate"}, "unknown command \"frobnicate\""},
    {"option_before_command", {"--card", "CARD"}, "unknown option"},
    {"unknown_option",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--bogus"},
     "unknown option \"--bogus\""},
    {"missing_card", {"make", "--model-index", "1", "--startup", "start.jpg"}, "--card"},
    {"missing_model", {"make", "--card", "CARD", "--startup", "start.jpg"}, "--model"},
    {"model_and_index",
     {"make", "--model", "Card 1bpp", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg"},
     "either --model or --model-index"},
    {"no_picture", {"make", "--model-index", "1", "--card", "CARD"}, "needs a picture"},
    {"shutdown_on_package",
     {"make", "--model-index", std::to_string(kPackage2), "--card", "CARD", "--startup", "start.jpg", "--shutdown",
      "stop.bmp"},
     "startup logo only"},
    {"shutdown_setting_on_package",
     {"make", "--model-index", std::to_string(kPackage2), "--card", "CARD", "--startup", "start.jpg", "--shutdown",
      "stop.bmp", "--shutdown-dither"},
     "startup logo only"},
    {"brightness_31",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-brightness", "31"},
     "from 0 to 30"},
    {"brightness_not_a_number",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-brightness", "bright"},
     "from 0 to 30"},
    {"contrast_negative",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-contrast=-1"},
     "from 0 to 30"},
    {"contrast_with_blank",
     {"make", "--model-index", "1", "--card", "CARD", "--shutdown", "stop.bmp", "--shutdown-contrast", " 5"},
     "from 0 to 30"},
    {"pos_without_comma",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-pos", "10"},
     "LEFT,TOP"},
    {"pos_not_numbers",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-pos", "a,b"},
     "LEFT,TOP"},
    {"pos_three_numbers",
     {"make", "--model-index", "1", "--card", "CARD", "--shutdown", "stop.bmp", "--shutdown-pos", "1,2,3"},
     "LEFT,TOP"},
    {"pos_too_large",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-pos", "1,99999999999"},
     "LEFT,TOP"},
    {"rotate_45",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-rotate", "45"},
     "0, 90, 180 or 270"},
    {"rotate_negative",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-rotate=-90"},
     "0, 90, 180 or 270"},
    {"rotate_twice",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-rotate", "90",
      "--startup-rotate", "90"},
     "given twice"},
    {"rotate_without_picture",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--shutdown-rotate", "90"},
     "need --shutdown PICTURE"},
    {"setting_without_picture",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--shutdown-dither"},
     "need --shutdown PICTURE"},
    {"dither_method_unknown",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-dither-method", "ordered"},
     "--startup-dither-method must be floyd-steinberg, atkinson, jarvis, stucki, burkes, sierra, sierra-2, "
     "sierra-lite, bayer-2, bayer-4, bayer-8 or blue-noise, not \"ordered\""},
    {"dither_method_in_capitals",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-dither-method=Atkinson"},
     "not \"Atkinson\""},
    {"dither_method_twice",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-dither-method", "atkinson",
      "--startup-dither-method", "jarvis"},
     "given twice"},
    {"serpentine_without_picture",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--shutdown-serpentine"},
     "need --shutdown PICTURE"},
    {"picture_twice",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup", "start.jpg"},
     "given twice"},
    {"index_zero", {"make", "--model-index", "0", "--card", "CARD", "--startup", "start.jpg"}, "--model-index"},
    {"index_beyond_list", {"make", "--model-index", "99", "--card", "CARD", "--startup", "start.jpg"}, "no model 99"},
    {"unknown_model_name",
     {"make", "--model", "Card 1BPP", "--card", "CARD", "--startup", "start.jpg"},
     "no model named \"Card 1BPP\""},
    {"value_missing",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--preview"},
     "--preview needs a value"},
    {"flag_with_value",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--startup-dither=yes"},
     "takes no value"},
    {"option_of_another_command", {"inspect", "CARD", "--card", "CARD"}, "not an option of inspect"},
    {"png_for_make",
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "start.jpg", "--png", "x"},
     "not an option of make"},
    {"inspect_without_path", {"inspect"}, "needs a PATH"},
    {"inspect_two_paths", {"inspect", "CARD", "CARD"}, "second one"},
    {"inspect_catalogue_without_model", {"inspect", "CARD", "--catalogue", "devices.ini"}, "--catalogue"},
    {"models_with_argument", {"models", "extra"}, "takes no argument"},
};

class UsageTable : public CliFixture, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTable, ExitsWithTwoAndOneLineReason) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (arg == "CARD") arg = card_.string();
    }
    const CliRun run = RunEnglish(args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, GetParam().reason)) << run.err;
    EXPECT_TRUE(run.err.starts_with("tavolet-cli: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("; see 'tavolet-cli --help'\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(std::filesystem::is_empty(card_)) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, UsageTable, ::testing::ValuesIn(kUsageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- jobs that fail -------------------------------------------------------

TEST_F(CliFixture, HelpAndVersion) {
    const CliRun help = RunEnglish({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"tavolet-cli models", "tavolet-cli make", "tavolet-cli inspect", "--startup-pos LEFT,TOP",
                             "--preview DIR", "--png DIR", "Exit status"}) {
        EXPECT_TRUE(Contains(help.out, part)) << part;
    }
    EXPECT_EQ(RunEnglish({"make", "--help"}).out, help.out);
    const CliRun version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("tavolet-cli ")) << version.out;
}

TEST_F(CliFixture, ModelsListsEveryModelInOrder) {
    const CliRun run = RunEnglish({"models"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines;
    std::string line;
    for (const char c : run.out) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kModelCount));
    EXPECT_TRUE(lines[0].starts_with(" 1  Card 1bpp ")) << lines[0];
    EXPECT_TRUE(Contains(lines[0], "64 × 48   1 bpp  card logo files")) << lines[0];
    EXPECT_TRUE(lines[kPackage8 - 1].starts_with("10  Package 8bpp")) << lines[kPackage8 - 1];
    EXPECT_TRUE(Contains(lines[kPackage8 - 1], "50 × 40   8 bpp  firmware package")) << lines[kPackage8 - 1];
    EXPECT_TRUE(Contains(lines[kOnePixel - 1], "no framebuffer layout")) << lines[kOnePixel - 1];
}

TEST_F(CliFixture, CatalogueProblemsGoToStandardErrorInOneMessage) {
    WriteText(work_ / "other.ini",
              "# comment\nFirst:60:80:4:0:0:0:0:0:0\nbroken line\n\nSecond:60:80:1:1:9999:0:0:0:0\n"
              "Deep:60:80:5:0:0:0:0:0:0\nFirst:60:80:\x1b[2J:0:0:0:0:0:0\n");
    const CliRun run = Run({"models", "--catalogue", "other.ini"});
    EXPECT_EQ(run.exitCode, 0);
    // The texts name the file actually read; the file's own bytes are escaped.
    EXPECT_EQ(run.err,
              "Ошибки в other.ini:\n"
              "Строка 3 пропущена: мало полей (1 из 10)\n"
              "Строка 6 пропущена: глубину 5 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8\n"
              "Строка 7 пропущена: поле 4 (бит на точку) — не число: \"\\x1b[2J\"\n");
    EXPECT_TRUE(Contains(run.out, "1  First")) << run.out;
    EXPECT_TRUE(Contains(run.out, "2  Second")) << run.out;
    EXPECT_FALSE(Contains(run.out, "Deep")) << run.out;
}

// Points $XDG_CONFIG_HOME (inherited by tavolet-cli) at a folder of the test's
// own while it lives, so that the user's catalogue stays out of the tests.
class ConfigHome {
public:
    explicit ConfigHome(const std::filesystem::path& folder) {
        if (const char* value = std::getenv("XDG_CONFIG_HOME")) previous_ = value;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome() {
        if (previous_) {
            setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    std::optional<std::string> previous_;
};

TEST_F(CliFixture, MissingCatalogueIsTheWindowsFatalError) {
    std::filesystem::remove(work_ / "devices.ini");
    const ConfigHome config(work_ / "config");
    // The window's text, then every place looked at.
    const std::string notFound = "Не могу открыть devices.ini\nИскал здесь:\n" + (work_ / "devices.ini").string() +
                                 "\n" + (work_ / "config/tavolet/devices.ini").string() + "\n" +
                                 TAVOLET_BINARY_DIR "/cli/devices.ini\n" TAVOLET_BINARY_DIR
                                                    "/share/tavolet/devices.ini\n";
    const CliRun models = Run({"models"});
    EXPECT_EQ(models.exitCode, 1);
    EXPECT_EQ(models.err, notFound);
    const CliRun make = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(make.exitCode, 1);
    EXPECT_TRUE(make.err.starts_with("Не могу открыть devices.ini\n")) << make.err;
    EXPECT_EQ(make.err, notFound);
    // A file named on the command line is the only one tried, and the text names it.
    const CliRun named = Run({"models", "--catalogue", "nowhere.ini"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_TRUE(Contains(named.err, "nowhere.ini")) << named.err;
    EXPECT_EQ(named.err, "Не могу открыть nowhere.ini\n");
    EXPECT_TRUE(std::filesystem::is_empty(card_));
}

TEST_F(CliFixture, UsersOwnCatalogueIsFoundFromAnyFolder) {
    std::filesystem::remove(work_ / "devices.ini");
    const ConfigHome config(work_ / "config");
    std::filesystem::create_directories(work_ / "config/tavolet");
    const std::string own = (work_ / "config/tavolet/devices.ini").string();
    WriteText(own, "Mine:60:80:4:0:0:0:0:0:0\n\n");
    const CliRun models = Run({"models"});
    EXPECT_EQ(models.exitCode, 0) << models.err;
    EXPECT_TRUE(Contains(models.out, "1  Mine")) << models.out;
    EXPECT_EQ(models.err, "");
    const CliRun make = RunEnglish({"make", "--model-index", "2", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(make.exitCode, 2);
    EXPECT_TRUE(Contains(make.err, own + " lists 1")) << make.err;
}

struct FailureCase {
    const char* name;
    std::function<void(const std::filesystem::path& work)> prepare;
    std::vector<std::string> args;  // "CARD" stands for the card folder
    const char* message;
    bool cardStaysEmpty = true;  // refused before the writer runs
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.name; }

const FailureCase kFailureCases[] = {
    {"undecodable_jpeg",
     [](const auto& w) { WriteText(w / "broken.jpg", "this is no picture"); },
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "broken.jpg"},
     "broken.jpg"},
    {"undecodable_bmp",
     [](const auto& w) { WriteText(w / "broken.bmp", "BM but nothing else"); },
     {"make", "--model-index", "1", "--card", "CARD", "--shutdown", "broken.bmp"},
     "broken.bmp"},
    {"missing_picture",
     [](const auto&) {},
     {"make", "--model-index", "1", "--card", "CARD", "--startup", "absent.jpg"},
     "absent.jpg"},
    {"missing_card_folder",
     [](const auto&) {},
     {"make", "--model-index", "1", "--card", "CARD/not-there", "--startup", "start.jpg"},
     "does not exist"},
    {"card_is_a_file",
     [](const auto& w) { WriteText(w / "card-file", "x"); },
     {"make", "--model-index", "1", "--card", "card-file", "--startup", "start.jpg"},
     "is not a folder"},
    {"model_with_empty_framebuffer",
     [](const auto&) {},
     {"make", "--model-index", std::to_string(kOnePixel), "--card", "CARD", "--startup", "start.jpg"},
     kTextNoScreenLayout},
    {"package_over_its_limit",
     [](const auto&) {},
     {"make", "--model-index", std::to_string(kTinyLimit), "--card", "CARD", "--startup", "start.jpg"},
     "Заставка не помещается в память.\nПопробуйте уменьшить размер изображения\n",
     false},
};

class FailureTable : public CliFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTable, ExitsWithOneAndSaysWhy) {
    GetParam().prepare(work_.path());
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args) {
        if (arg.starts_with("CARD")) arg = card_.string() + arg.substr(4);
    }
    // The command line's own texts are English in the source, the core's Russian.
    const std::string_view message = GetParam().message;
    const bool english = std::all_of(message.begin(), message.end(), [](char c) { return c >= 0; });
    const CliRun run = english ? RunEnglish(args) : Run(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, GetParam().message)) << run.err;
    EXPECT_FALSE(std::filesystem::exists(card_ / "jinke"));
    EXPECT_FALSE(std::filesystem::exists(card_ / "not-there"));
    if (GetParam().cardStaysEmpty) {
        EXPECT_TRUE(std::filesystem::is_empty(card_));
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, FailureTable, ::testing::ValuesIn(kFailureCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Qt draws the text of an SVG picture only while a GUI application runs;
// make starts one, and on the offscreen platform when the one asked for
// needs a display there is not.
TEST_F(CliFixture, AnSvgWithTextIsMadeInEitherSlotWithoutADisplay) {
    if (!QImageReader::supportedImageFormats().contains("svg")) GTEST_SKIP() << "Qt has no SVG reader here";
    const std::string shapes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400">)"
                               R"(<circle cx="200" cy="170" r="140"/>)";
    WriteText(work_ / "t.svg", shapes + R"(<text x="200" y="370" font-size="48">MY LOGO</text></svg>)");
    WriteText(work_ / "plain.svg", shapes + "</svg>");
    const std::vector<std::string> make = {"make", "--model-index", std::to_string(kCard4)};
    const std::filesystem::path logoBin = card_ / "jinke" / "logo" / "logo.bin";
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="},
          std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "DISPLAY="}}) {
        SCOPED_TRACE(environment[0]);
        CliRunOptions options = English();
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        std::vector<std::string> dry = make;
        dry.insert(dry.end(), {"--dry-run", "--startup", "t.svg", "--shutdown", "t.svg"});
        const CliRun listed = RunCli(dry, work_.path(), options);
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_TRUE(Contains(listed.out, "jinke/logo/logo.bin: ")) << listed.out;
        EXPECT_EQ(listed.err, "");

        std::vector<std::vector<std::uint8_t>> written;
        for (const char* picture : {"t.svg", "plain.svg"}) {
            std::vector<std::string> args = make;
            args.insert(args.end(),
                        {"--card", card_.string(), "--no-backup", "--startup", picture, "--shutdown", picture});
            const CliRun made = RunCli(args, work_.path(), options);
            ASSERT_EQ(made.exitCode, 0) << made.err;
            EXPECT_TRUE(made.out.starts_with("The firmware file has been written\n")) << made.out;
            written.push_back(ReadBytes(logoBin));
        }
        // Both frames hold the drawing, and the text is part of it.
        const std::size_t frame = written[0].size() / 2;
        ASSERT_GT(frame, 0u);
        const auto blank = [](auto begin, auto end) {
            return std::all_of(begin, end, [](auto b) { return b == 0xFF; });
        };
        EXPECT_FALSE(blank(written[0].begin(), written[0].begin() + static_cast<std::ptrdiff_t>(frame)));
        EXPECT_FALSE(blank(written[0].begin() + static_cast<std::ptrdiff_t>(frame), written[0].end()));
        EXPECT_NE(written[0], written[1]);
    }
}

TEST_F(CliFixture, OddFolderNamesAreUsedAsGiven) {
    // Blanks, Cyrillic, a byte that is not UTF-8 and a leading dash.
    const std::filesystem::path card = work_ / "-карта \xff card";
    const std::filesystem::path preview = work_ / "пред\x01просмотр";
    std::filesystem::create_directories(card);
    std::filesystem::copy_file(work_ / "start.jpg", work_ / "старт картинка.jpg");
    const CliRun run = Run({"make", "--model", "Card 4bpp", "--card", card.string(), "--startup", "старт картинка.jpg",
                            "--preview", preview.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(card / "jinke" / "logo" / "logo.bin"));
    EXPECT_TRUE(std::filesystem::exists(preview / "startup.png"));
    EXPECT_TRUE(Contains(run.out, "\\x01")) << "control bytes are not printed raw: " << run.out;

    const CliRun inspect = Run({"inspect", "--model", "Card 4bpp", "--", card.string()});
    EXPECT_EQ(inspect.exitCode, 0) << inspect.out << inspect.err;
    EXPECT_TRUE(Contains(inspect.out, "\\xff")) << inspect.out;
}

// ---- inspect of damaged files ---------------------------------------------

void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, unsigned value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

// Makes the header checksum agree again, so that only the damage meant is seen.
void FixChecksum(std::vector<std::uint8_t>& pak) {
    Put16(pak, 14, Checksum16(pak.data() + 1024, static_cast<std::int32_t>(pak.size() - 1024)));
}

void RewriteMd5(const std::filesystem::path& card) {
    const auto bin = ReadBytes(card / "jinke/logo/logo.bin");
    WriteText(card / "jinke/logo/logo.md5", Md5Hex(bin.data(), bin.size()));
}

struct DamageCase {
    const char* name;
    bool package;
    std::function<void(const std::filesystem::path& card)> damage;
    const char* reason;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.name; }

void EditPackage(const std::filesystem::path& card, const std::function<void(std::vector<std::uint8_t>&)>& edit) {
    auto pak = ReadBytes(card / "ZOVIDERE.PAK");
    edit(pak);
    WriteBytes(card / "ZOVIDERE.PAK", pak);
}

const DamageCase kDamageCases[] = {
    {"flipped_payload_byte", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.at(1024 + 4130) ^= 0x01; }); },
     "checksum mismatch"},
    {"wrong_magic", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.at(993) = 'X'; }); }, "wrong magic"},
    {"truncated_package", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.resize(3000); }); },
     "file is truncated: 3000 bytes"},
    {"shorter_than_header", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.resize(500); }); },
     "shorter than the 1024-byte package header"},
    {"bytes_after_payload", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.push_back(0); }); },
     "1 bytes longer"},
    {"wrong_payload_name", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.at(0) = 'L'; }); },
     "payload name is \"Logo.bin\""},
    {"wrong_address", true, [](const auto& c) { EditPackage(c, [](auto& p) { p.at(18) = 0x61; }); }, "payload address"},
    {"huge_padded_length", true, [](const auto& c) { EditPackage(c, [](auto& p) { Put16(p, 30, 0xFFFF); }); },
     "the header announces"},
    {"hostile_picture_size", true,
     [](const auto& c) {
         EditPackage(c, [](auto& p) {
             Put16(p, 1024 + 4098, 0xFFFF);
             Put16(p, 1024 + 4100, 8);
             Put16(p, 1024 + 4102, 0xFFFF);
             Put16(p, 1024 + 4104, 0xFFFF);
             FixChecksum(p);
         });
     },
     "has no framebuffer"},
    {"hostile_size_within_bounds", true,
     [](const auto& c) {
         EditPackage(c, [](auto& p) {
             Put16(p, 1024 + 4098, 4000);
             Put16(p, 1024 + 4100, 8);
             Put16(p, 1024 + 4102, 4000);
             Put16(p, 1024 + 4104, 4000);
             FixChecksum(p);
         });
     },
     "cannot hold a framebuffer of 16000000 bytes"},
    {"stream_for_a_smaller_screen", true,
     [](const auto& c) {
         EditPackage(c, [](auto& p) {
             Put16(p, 1024 + 4104, 49);  // one row more than the stream holds
             FixChecksum(p);
         });
     },
     "the LZSS stream decodes to"},
    {"packed_length_disagrees", true,
     [](const auto& c) {
         EditPackage(c, [](auto& p) {
             Put16(p, 1024 + 4106, 0x8000);
             FixChecksum(p);
         });
     },
     "does not agree with the padded length"},
    {"no_depth_layout", true,
     [](const auto& c) {
         EditPackage(c, [](auto& p) {
             Put16(p, 1024 + 4100, 5);
             FixChecksum(p);
         });
     },
     "5 bits per pixel has no framebuffer layout"},
    {"bad_md5", false,
     [](const auto& c) {
         auto md5 = ReadText(c / "jinke/logo/logo.md5");
         md5[0] = md5[0] == '0' ? '1' : '0';
         WriteText(c / "jinke/logo/logo.md5", md5);
     },
     "MD5 mismatch"},
    {"md5_with_line_end", false,
     [](const auto& c) { WriteText(c / "jinke/logo/logo.md5", ReadText(c / "jinke/logo/logo.md5") + "\n"); },
     "without a line end, it holds 33 bytes"},
    {"md5_upper_case", false,
     [](const auto& c) {
         auto md5 = ReadText(c / "jinke/logo/logo.md5");
         for (char& ch : md5) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         WriteText(c / "jinke/logo/logo.md5", md5);
     },
     "32 lower-case hexadecimal"},
    {"md5_missing", false, [](const auto& c) { std::filesystem::remove(c / "jinke/logo/logo.md5"); },
     "logo.md5 is missing"},
    {"logo_bin_one_byte_long", false,
     [](const auto& c) {
         auto bin = ReadBytes(c / "jinke/logo/logo.bin");
         bin.push_back(0xFF);
         WriteBytes(c / "jinke/logo/logo.bin", bin);
         RewriteMd5(c);
     },
     "logo.bin is 4801 bytes, model \"Card 4bpp\" needs 2 × 2400 = 4800"},
    {"logo_bin_missing", false, [](const auto& c) { std::filesystem::remove(c / "jinke/logo/logo.bin"); },
     "no jinke/logo/logo.bin"},
    {"logo_bin_huge", false,
     [](const auto& c) { std::filesystem::resize_file(c / "jinke/logo/logo.bin", 65ull * 1024 * 1024); },
     "larger than the 67108864 bytes"},
    {"logo_bin_is_a_folder", false,
     [](const auto& c) {
         std::filesystem::remove(c / "jinke/logo/logo.bin");
         std::filesystem::create_directory(c / "jinke/logo/logo.bin");
     },
     "is not a regular file"},
};

class DamageTable : public CliFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTable, InspectFailsWithTheReason) {
    const int model = GetParam().package ? kPackage2 : kCard4;
    const CliRun made = Run({"make", "--model-index", std::to_string(model), "--card", card_.string(), "--startup",
                             "start.jpg", "--startup-dither"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const CliRun before = Run({"inspect", card_.string(), "--model-index", std::to_string(model)});
    ASSERT_EQ(before.exitCode, 0) << before.out;

    GetParam().damage(card_);
    const CliRun run = RunEnglish({"inspect", card_.string(), "--model-index", std::to_string(model)});
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(Contains(run.err, GetParam().reason)) << run.err;
    EXPECT_TRUE(Contains(run.out, "  FAIL  ")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Some checks failed.")) << run.out;
    if (GetParam().package) {
        const CliRun direct = Run({"inspect", (card_ / "ZOVIDERE.PAK").string()});
        EXPECT_EQ(direct.exitCode, 1) << direct.out;
    }
}

INSTANTIATE_TEST_SUITE_P(CardFiles, DamageTable, ::testing::ValuesIn(kDamageCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CliFixture, InspectComparesThePackageWithTheModel) {
    ASSERT_EQ(
        Run({"make", "--model-index", std::to_string(kPackage2), "--card", card_.string(), "--startup", "start.jpg"})
            .exitCode,
        0);
    const std::string pak = (card_ / "ZOVIDERE.PAK").string();
    const CliRun other = RunEnglish({"inspect", pak, "--model-index", std::to_string(kPackage8)});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_TRUE(Contains(other.err, "the picture is 64 × 48 at 2 bits per pixel, model \"Package 8bpp\" has 50 × 40"))
        << other.err;
    const CliRun card = RunEnglish({"inspect", pak, "--model", "Card 2bpp"});
    EXPECT_EQ(card.exitCode, 1);
    EXPECT_TRUE(Contains(card.err, "takes card logo files, not a package")) << card.err;
    const CliRun limit = RunEnglish({"inspect", pak, "--model-index", std::to_string(kTinyLimit)});
    EXPECT_EQ(limit.exitCode, 1);
    EXPECT_TRUE(Contains(limit.err, "is not below the limit")) << limit.err;
}

TEST_F(CliFixture, InspectWritesTheFramesAsPng) {
    ASSERT_EQ(Run({"make", "--model-index", std::to_string(kCard2), "--card", card_.string(), "--startup", "start.jpg",
                   "--shutdown", "stop.bmp"})
                  .exitCode,
              0);
    const std::filesystem::path png = work_ / "png";
    const CliRun run = Run({"inspect", card_.string(), "--model-index", std::to_string(kCard2), "--png", png.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(png / "startup.png"));
    EXPECT_TRUE(std::filesystem::exists(png / "shutdown.png"));

    // Without the model logo.bin's frames are unknown: nothing to write.
    const CliRun bare = RunEnglish({"inspect", card_.string(), "--png", (work_ / "png2").string()});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_TRUE(Contains(bare.err, "no complete frame")) << bare.err;
}

TEST_F(CliFixture, InspectTakesTheFilesThemselves) {
    ASSERT_EQ(Run({"make", "--model-index", std::to_string(kCard3), "--card", card_.string(), "--startup", "start.jpg"})
                  .exitCode,
              0);
    ASSERT_EQ(
        Run({"make", "--model-index", std::to_string(kPackage3), "--card", card_.string(), "--startup", "start.jpg"})
            .exitCode,
        0);
    const CliRun bin =
        RunEnglish({"inspect", (card_ / "jinke/logo/logo.bin").string(), "--model-index", std::to_string(kCard3)});
    EXPECT_EQ(bin.exitCode, 0) << bin.out << bin.err;
    EXPECT_TRUE(bin.out.starts_with("Card logo file ")) << bin.out;

    // Another name: told by its magic.
    std::filesystem::copy_file(card_ / "ZOVIDERE.PAK", work_ / "copy.bin");
    const CliRun copy =
        RunEnglish({"inspect", (work_ / "copy.bin").string(), "--model-index", std::to_string(kPackage3)});
    EXPECT_EQ(copy.exitCode, 0) << copy.out << copy.err;
    EXPECT_TRUE(copy.out.starts_with("Package ")) << copy.out;

    // A card with both kinds: both are checked, with a model or without.
    const CliRun both = RunEnglish({"inspect", card_.string()});
    EXPECT_EQ(both.exitCode, 0) << both.out << both.err;
    EXPECT_TRUE(Contains(both.out, "Card logo file ") && Contains(both.out, "Package ")) << both.out;
    EXPECT_TRUE(Contains(both.out, "the card holds both kinds")) << both.out;
    const CliRun packageModel = RunEnglish({"inspect", card_.string(), "--model-index", std::to_string(kPackage3)});
    EXPECT_EQ(packageModel.exitCode, 0) << packageModel.out << packageModel.err;
    EXPECT_TRUE(Contains(packageModel.out, "Package ") && Contains(packageModel.out, "Card logo file "))
        << packageModel.out;
    EXPECT_TRUE(Contains(packageModel.out, "jinke/logo/logo.bin is on the card too")) << packageModel.out;
    // For a card logo file model the old package is a problem: the reader may install it.
    const CliRun cardModel = RunEnglish({"inspect", card_.string(), "--model-index", std::to_string(kCard3)});
    EXPECT_EQ(cardModel.exitCode, 1) << cardModel.out << cardModel.err;
    EXPECT_TRUE(Contains(cardModel.out, "Card logo file ") && Contains(cardModel.out, "Package ")) << cardModel.out;
    EXPECT_TRUE(Contains(cardModel.err, "an old ZOVIDERE.PAK is on the card too")) << cardModel.err;
}

// A picture given in place of the card or a card file is called so, not
// checked as a logo.bin without its logo.md5.
TEST_F(CliFixture, InspectOfAPictureSaysItIsNoCardFile) {
    for (const char* picture : {"start.jpg", "stop.bmp"}) {
        const CliRun run = RunEnglish({"inspect", (work_ / picture).string()});
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_TRUE(Contains(run.err, "is a picture")) << run.err;
        EXPECT_TRUE(Contains(run.err, "not a card file")) << run.err;
        EXPECT_FALSE(Contains(run.out + run.err, "logo.md5")) << run.out << run.err;
    }
    std::filesystem::copy_file(work_ / "start.jpg", work_ / "photo");
    const CliRun noEnding = RunEnglish({"inspect", (work_ / "photo").string(), "--model-index", "1"});
    EXPECT_EQ(noEnding.exitCode, 1);
    EXPECT_TRUE(Contains(noEnding.err, "is a picture (JPEG), not a card file")) << noEnding.err;
}

// ---- an old package beside new card logo files ------------------------------
// Without backups, which add their own line (see CliBackupTest.cpp).

// The success text, and on the line after it the card folder.
std::string Written(const std::filesystem::path& card) {
    return "The firmware file has been written\nCard folder: " + card.string() + "\n";
}
const char* const kOldPackageLeft =
    "An old firmware file ZOVIDERE.PAK is still on the card.\nThe reader may install it instead of the new logo: "
    "delete it from the card\n";
const char* const kOldPackageRemoved = "The old firmware file ZOVIDERE.PAK has been deleted from the card\n";
const char* const kOldPackageNotRemoved =
    "Could not delete the old firmware file ZOVIDERE.PAK.\nThe SD card may be write-protected. Delete it by hand, "
    "or the reader may install it instead of the new logo\n";

TEST_F(CliFixture, MakeSaysThatAnOldPackageIsLeftOnTheCard) {
    WriteText(card_ / "ZOVIDERE.PAK", "old package");
    WriteText(card_ / "ZOVIDERE.LST", "ZOVIDERE.PAK");
    const CliRun run =
        RunEnglish({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg", "--no-backup"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Written(card_) + kOldPackageLeft);
    EXPECT_TRUE(std::filesystem::exists(card_ / "ZOVIDERE.PAK"));
}

TEST_F(CliFixture, RemovePackageDeletesTheOldPackageAfterTheWrite) {
    WriteText(card_ / "ZOVIDERE.PAK", "old package");
    WriteText(card_ / "ZOVIDERE.LST", "ZOVIDERE.PAK");
    const CliRun run = RunEnglish({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg",
                                   "--remove-package", "--no-backup"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, Written(card_) + kOldPackageRemoved);
    EXPECT_FALSE(std::filesystem::exists(card_ / "ZOVIDERE.PAK"));
    EXPECT_FALSE(std::filesystem::exists(card_ / "ZOVIDERE.LST"));
    EXPECT_TRUE(std::filesystem::exists(card_ / "jinke/logo/logo.bin"));

    // Nothing to remove: nothing said about it.
    const CliRun again = RunEnglish({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg",
                                     "--remove-package", "--no-backup"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, Written(card_));
}

TEST_F(CliFixture, ARemovalThatFailsIsReportedAndFails) {
    WriteText(card_ / "ZOVIDERE.PAK", "old package");
    std::filesystem::create_directories(card_ / "ZOVIDERE.LST" / "inside");  // cannot be removed as a file
    const CliRun run = RunEnglish({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg",
                                   "--remove-package", "--no-backup"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, Written(card_));
    EXPECT_EQ(run.err, kOldPackageNotRemoved);
}

TEST_F(CliFixture, RemovePackageIsForCardFileModelsAndRealRuns) {
    WriteText(card_ / "ZOVIDERE.PAK", "old package");
    const CliRun package = RunEnglish({"make", "--model-index", std::to_string(kPackage2), "--card", card_.string(),
                                       "--startup", "start.jpg", "--remove-package"});
    EXPECT_EQ(package.exitCode, 2);
    EXPECT_TRUE(Contains(package.err, "--remove-package is for card logo file models")) << package.err;
    const CliRun dry = RunEnglish({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg",
                                   "--remove-package", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 2);
    EXPECT_TRUE(Contains(dry.err, "not with --dry-run")) << dry.err;
    EXPECT_EQ(ReadText(card_ / "ZOVIDERE.PAK"), "old package");
}

TEST_F(CliFixture, InspectOfNothingFails) {
    const CliRun empty = RunEnglish({"inspect", card_.string()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(Contains(empty.err, "no jinke/logo/logo.bin and no ZOVIDERE.PAK")) << empty.err;
    const CliRun absent = RunEnglish({"inspect", (work_ / "absent").string()});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_TRUE(Contains(absent.err, "does not exist")) << absent.err;
    const CliRun device = RunEnglish({"inspect", "/dev/zero"});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_TRUE(Contains(device.err, "not a regular file")) << device.err;
}

}  // namespace
}  // namespace tavolet::clitest
