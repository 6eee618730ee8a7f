// End-to-end: `identify` names the models a card's logo was made for, or
// proposes lines that read back, with the exit status scripts rely on.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The test catalogue with two screens of one frame size and a big reader.
std::string IdentifyCatalogue() {
    return TestCatalogueText() +
           "Ten:1404:1872:4:0:0:0:0:0:0\n"
           "Ten turned:1872:1404:4:0:0:0:0:0:0\n";
}
constexpr int kTen = kModelCount + 1;
constexpr int kTenTurned = kModelCount + 2;

// A model written to the card by `make` from its own line.
struct Written {
    std::string line;
};

struct IdentifyCase {
    const char* name;
    std::vector<Written> card;       // written in this order
    std::vector<std::string> extra;  // more arguments ("--catalogue", ...)
    int exitCode;
    std::vector<int> models;       // the lines of `models` expected, by number
    std::vector<std::string> out;  // parts of standard output
    std::vector<std::string> err;  // parts of standard error
};

std::ostream& operator<<(std::ostream& out, const IdentifyCase& c) { return out << c.name; }

const IdentifyCase kCases[] = {
    {"card_files_in_the_catalogue", {{"x:60:80:4:0:0:0:0:0:0"}}, {}, 0, {kCard4}, {"Models that fit:"}, {}},
    {"two_screens_of_one_frame_size",
     {{"x:1404:1872:4:0:0:0:0:0:0"}},
     {},
     0,
     {kTen, kTenTurned},
     {"jinke/logo/logo.bin: 2628288 bytes: two frames of 1314144 bytes"},
     {}},
    {"package_in_the_catalogue",
     {{"x:64:48:2:1:262144:0:0:0:0"}},
     {},
     0,
     {kPackage2, kTinyLimit},
     {"ZOVIDERE.PAK: a picture of 64 × 48 at 2 bits per pixel"},
     {}},
    {"card_files_not_in_the_catalogue",
     {{"x:1072:1448:4:0:0:0:0:0:0"}},
     {},
     0,
     {},
     {"No model of devices.ini fits. Catalogue lines that would fit, ready to paste:\n"
      "My reader 1072x1448 3-bit:1072:1448:3:0:0:0:0:0:0\n    its test pattern confirms it: ",
      "\nMy reader 1448x1072 4-bit:1448:1072:4:0:0:0:0:0:0\n",
      "screens tried: 600 × 800, 758 × 1024, 768 × 1024, 825 × 1200, 1072 × 1448, 1200 × 1600, 1236 × 1648, "
      "1264 × 1680, 1404 × 1872, 1440 × 1920, each also turned",
      "--startup-pattern"},
     {}},
    {"package_not_in_the_catalogue",
     {{"x:600:800:4:1:262144:0:0:0:0"}},
     {},
     0,
     {},
     {"\nMy reader:600:800:4:1:", "check the limit: "},
     {}},
    {"both_kinds_on_one_card",
     {{"x:30:20:2:0:0:0:0:0:0"}, {"x:50:40:8:1:262144:0:0:0:0"}},
     {},
     0,
     {kCard2, kPackage8},
     {"jinke/logo/logo.bin: 300 bytes", "ZOVIDERE.PAK: a picture of 50 × 40 at 8 bits per pixel"},
     {}},
    {"no_catalogue_found",
     {{"x:600:800:4:0:0:0:0:0:0"}},
     {"NO-CATALOGUE"},
     0,
     {},
     {"No catalogue was read. Catalogue lines that would fit", "\nMy reader 600x800 4-bit:600:800:4:0:0:0:0:0:0\n"},
     {"Cannot open devices.ini"}},
    {"empty_card",
     {},
     {},
     1,
     {},
     {},
     {"looked for jinke/logo/logo.bin (card logo files) and ZOVIDERE.PAK (a firmware package)"}},
    {"catalogue_given_but_missing",
     {{"x:60:80:4:0:0:0:0:0:0"}},
     {"--catalogue", "missing.ini"},
     1,
     {},
     {},
     {"Cannot open missing.ini"}},
};

class IdentifyTable : public ::testing::TestWithParam<IdentifyCase> {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", IdentifyCatalogue());
        fs::create_directories(card_);
    }
    CliRun Run(std::vector<std::string> args, std::vector<std::string> environment = {}) const {
        CliRunOptions options = English();
        for (std::string& variable : environment) options.environment.push_back(std::move(variable));
        return RunCli(std::move(args), work_.path(), options);
    }
    // Writes the model of `line` to the card, as the reader's owner would have.
    void Write(const std::string& line) const {
        WriteText(work_ / "one.ini", line + "\n");
        const CliRun run = Run({"make", "--catalogue", "one.ini", "--model", "x", "--card", card_.string(),
                                "--startup-pattern", "--no-backup"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }

    TempFolder work_{"identify-work"};
    TempFolder empty_{"identify-home"};
    fs::path card_ = work_ / "card";
};

TEST_P(IdentifyTable, NamesTheModelsOrProposesLines) {
    const IdentifyCase& c = GetParam();
    for (const Written& written : c.card) Write(written.line);
    std::vector<std::string> args = {"identify", "--card", card_.string()};
    std::vector<std::string> environment;
    for (const std::string& arg : c.extra) {
        if (arg == "NO-CATALOGUE") {
            fs::remove(work_ / "devices.ini");
            environment = {"XDG_CONFIG_HOME=" + empty_.path().string(), "HOME=" + empty_.path().string()};
        } else {
            args.push_back(arg);
        }
    }
    const CliRun run = Run(args, environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    for (const std::string& part : c.out) EXPECT_TRUE(Contains(run.out, part)) << part << "\n---\n" << run.out;
    for (const std::string& part : c.err) EXPECT_TRUE(Contains(run.err, part)) << part << "\n---\n" << run.err;
    // The fitting models, each as the line `models` prints for it.
    const std::vector<std::string> listed = LinesOf(Run({"models"}).out);
    std::vector<std::string> expected;
    for (const int model : c.models) expected.push_back(listed.at(static_cast<std::size_t>(model - 1)));
    std::vector<std::string> found;
    for (const std::string& line : LinesOf(run.out)) {
        if (std::find(listed.begin(), listed.end(), line) != listed.end()) found.push_back(line);
    }
    EXPECT_EQ(found, expected) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Identify, IdentifyTable, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The proposed lines, pasted into a catalogue, are its models, and the card
// is then identified as them.
TEST_F(IdentifyTable, ProposedLinesPastedIntoACatalogueNameTheCard) {
    Write("x:1404:1872:4:0:0:0:0:0:0");
    WriteText(work_ / "other.ini", "Other:10:10:1:0:0:0:0:0:0\n");
    const CliRun first = Run({"identify", "--card", card_.string(), "--catalogue", "other.ini"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::string pasted;
    int proposals = 0;
    for (const std::string& line : LinesOf(first.out)) {
        if (line.starts_with("My reader")) {
            pasted += line + "\n";
            ++proposals;
        }
    }
    EXPECT_EQ(proposals, 4) << first.out;  // 1404 × 1872 and turned, at 3 and 4 bits
    WriteText(work_ / "pasted.ini", pasted);
    const CliRun models = Run({"models", "--catalogue", "pasted.ini"});
    ASSERT_EQ(models.exitCode, 0);
    EXPECT_EQ(models.err, "");
    const CliRun again = Run({"identify", "--card", card_.string(), "--catalogue", "pasted.ini"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out,
              "jinke/logo/logo.bin: 2628288 bytes: two frames of 1314144 bytes\nModels that fit:\n" + models.out);
}

TEST_F(IdentifyTable, DamagedFilesGiveTheChecksWords) {
    Write("x:64:48:2:1:262144:0:0:0:0");
    const fs::path package = card_ / "ZOVIDERE.PAK";
    std::vector<std::uint8_t> bytes = ReadBytes(package);
    bytes.resize(3000);
    WriteBytes(package, bytes);
    fs::create_directories(card_ / "jinke" / "logo");
    WriteText(card_ / "jinke" / "logo" / "logo.bin", std::string(1001, 'x'));
    const CliRun identify = Run({"identify", "--card", card_.string()});
    EXPECT_EQ(identify.exitCode, 1);
    EXPECT_TRUE(Contains(identify.out, "jinke/logo/logo.bin: 1001 bytes, an odd length")) << identify.out;
    EXPECT_TRUE(Contains(identify.out, "no screen explains it: no line is proposed")) << identify.out;
    const CliRun inspect = Run({"inspect", card_.string()});
    // Every failure inspect finds is said, word for word.
    for (const std::string& line : LinesOf(inspect.err)) {
        const std::string failure = line.substr(line.find(": ") + 2);
        EXPECT_TRUE(Contains(identify.err, failure)) << failure << "\n---\n" << identify.err;
    }
    EXPECT_TRUE(Contains(identify.err, "tavolet-cli: ZOVIDERE.PAK: file is truncated")) << identify.err;
}

TEST_F(IdentifyTable, RussianRunSpeaksRussian) {
    Write("x:60:80:4:0:0:0:0:0:0");
    CliRunOptions russian;
    russian.environment = {"TAVOLET_LANG=ru"};
    const CliRun run = RunCli({"identify", "--card", card_.string()}, work_.path(), russian);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "jinke/logo/logo.bin: 4800 байт: два кадра по 2400 байт\nПодходящие модели:"))
        << run.out;
}

TEST_F(IdentifyTable, NeedsTheCard) {
    const CliRun missing = Run({"identify"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(Contains(missing.err, "identify needs --card DIR")) << missing.err;
    const CliRun absent = Run({"identify", "--card", (work_ / "absent").string()});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_TRUE(Contains(absent.err, "does not exist")) << absent.err;
}

}  // namespace
}  // namespace tavolet::clitest
