// tavolet-cli make --dry-run: the files and sizes that make then writes, and
// nothing on the card.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"
#include "output/UserMessage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace tavolet::clitest {
namespace {

namespace fs = std::filesystem;

struct Bench {
    TempFolder folder{"dry-run"};
    Bench() {
        WriteText(folder / "devices.ini", TestCatalogueText());
        MakePicture(folder / "p.bmp", 70, 50, 3);
        fs::create_directory(folder / "card");
    }
    CliRun Make(int model, std::vector<std::string> extra, const CliRunOptions& options = {}) const {
        std::vector<std::string> args = {"make",      "--model-index", std::to_string(model),
                                         "--startup", "p.bmp",         "--startup-dither"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, folder.path(), options);
    }
};

std::string Show(const CliRun& run) { return "exit " + std::to_string(run.exitCode) + "\n" + run.out + run.err; }

TEST(CliDryRun, ListsWhatMakeThenWrites) {
    const Bench bench;
    struct Case {
        int model;
        std::vector<std::string> files;
        std::string fitNote = {};  // on standard error, after the plan
    };
    const Case cases[] = {{kCard4, {"jinke/logo/logo.bin", "jinke/logo/logo.md5"}},
                          // 70 × 50 becomes 61 × 43 on the 61 × 33 screen.
                          {kCard3,
                           {"jinke/logo/logo.bin", "jinke/logo/logo.md5"},
                           "p.bmp: the width fit cuts off 23% of the picture at the bottom; --startup-fit whole "
                           "shows all of it\n"},
                          {kPackage2, {"ZOVIDERE.PAK"}},
                          {kPackage1, {"ZOVIDERE.PAK"}}};
    for (const Case& c : cases) {
        const fs::path card = bench.folder / ("card" + std::to_string(c.model));
        fs::create_directory(card);
        const CliRun dry = bench.Make(c.model, {"--dry-run", "--card", card.string()}, English());
        ASSERT_EQ(dry.exitCode, 0) << Show(dry);
        EXPECT_TRUE(fs::is_empty(card)) << "a dry run writes nothing";
        const CliRun made = bench.Make(c.model, {"--card", card.string()});
        ASSERT_EQ(made.exitCode, 0) << Show(made);
        std::string expected;
        for (const std::string& file : c.files) {
            const auto size = fs::file_size(card / file);
            expected += file == "ZOVIDERE.PAK" ? file + ": " + std::to_string(size) + " of " +
                                                     std::to_string(TestModel(c.model).maxPackageSize) + " bytes\n"
                                               : file + ": " + std::to_string(size) + " bytes\n";
        }
        EXPECT_EQ(dry.out, expected) << "model " << c.model;
        EXPECT_EQ(dry.err, c.fitNote);
    }
}

// The package's line of a dry run with `options` on a picture of the
// package model's screen, which must be the size make then writes
// (packages come in whole blocks: some options leave it the same).
std::string PackageLine(const Bench& bench, int modelIndex, const std::vector<std::string>& options,
                        const std::string& cardName) {
    const DeviceInfo model = TestModel(modelIndex);
    MakePicture(bench.folder / "screen.bmp", model.width, model.height, 5);
    const fs::path card = bench.folder / cardName;
    fs::create_directory(card);
    std::vector<std::string> args = {"make", "--model-index", std::to_string(modelIndex), "--startup", "screen.bmp"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<std::string> dryArgs = args;
    dryArgs.push_back("--dry-run");
    const CliRun dry = RunCli(dryArgs, bench.folder.path(), English());
    EXPECT_EQ(dry.exitCode, 0) << Show(dry);
    args.insert(args.end(), {"--card", card.string()});
    EXPECT_EQ(RunCli(args, bench.folder.path()).exitCode, 0);
    EXPECT_EQ(dry.out, "ZOVIDERE.PAK: " + std::to_string(fs::file_size(card / "ZOVIDERE.PAK")) + " of " +
                           std::to_string(model.maxPackageSize) + " bytes\n")
        << cardName;
    return dry.out;
}

// The size listed is that of the package the chosen method gives.
TEST(CliDryRun, SizesThePackageOfTheChosenMethod) {
    const Bench bench;
    std::set<std::string> listed;
    for (const char* method : {"floyd-steinberg", "bayer-8", "blue-noise", "atkinson"}) {
        listed.insert(PackageLine(bench, kPackage2, {"--startup-dither-method", method, "--startup-tone", "accurate"},
                                  std::string("card-") + method));
    }
    EXPECT_GT(listed.size(), 1u);
}

// And of the tone tools' package.
TEST(CliDryRun, SizesThePackageOfTheToneTools) {
    const Bench bench;
    std::set<std::string> listed;
    const std::vector<std::vector<std::string>> tools = {
        {},
        {"--startup-auto-levels"},
        {"--startup-gamma", "3"},
        {"--startup-sharpen", "300"},
        {"--startup-invert"},
        {"--startup-auto-levels", "--startup-gamma", "0.4", "--startup-sharpen", "150", "--startup-invert"}};
    for (std::size_t i = 0; i < tools.size(); ++i) {
        std::vector<std::string> options = tools[i];
        options.push_back("--startup-dither");
        listed.insert(PackageLine(bench, kPackage4, options, "card-tone-" + std::to_string(i)));
    }
    EXPECT_GT(listed.size(), 1u);
}

TEST(CliDryRun, NeedsNoCard) {
    const Bench bench;
    const CliRun dry = bench.Make(kCard2, {"--dry-run"}, English());
    EXPECT_EQ(dry.exitCode, 0) << Show(dry);
    EXPECT_EQ(dry.out, "jinke/logo/logo.bin: 300 bytes\njinke/logo/logo.md5: 32 bytes\n");
}

TEST(CliDryRun, TooLargeFailsWithTheCreateCommandsText) {
    const Bench bench;
    const CliRun dry = bench.Make(kTinyLimit, {"--dry-run", "--card", (bench.folder / "card").string()});
    EXPECT_EQ(dry.exitCode, 1) << Show(dry);
    EXPECT_EQ(dry.err, std::string(kTextTooLarge) + "\n");
    // The list's own words are English in the source.
    const CliRun english = bench.Make(kTinyLimit, {"--dry-run", "--card", (bench.folder / "card").string()}, English());
    EXPECT_NE(english.out.find("of 100 bytes"), std::string::npos) << Show(english);
    EXPECT_TRUE(fs::is_empty(bench.folder / "card"));
    // make itself refuses with the same words.
    const CliRun made = bench.Make(kTinyLimit, {"--card", (bench.folder / "card").string()});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_NE(made.err.find(kTextTooLarge), std::string::npos) << Show(made);
}

#ifdef __linux__
// A tmpfs card of `size` for the test; mounting needs root or a user namespace.
class TmpfsCard {
public:
    TmpfsCard(const fs::path& folder, const char* options) : folder_(folder) {
        fs::create_directory(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0) {
            mounted_ = true;
        } else {
            reason_ = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
        }
    }
    ~TmpfsCard() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    TmpfsCard(const TmpfsCard&) = delete;
    TmpfsCard& operator=(const TmpfsCard&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    bool makeReadOnly() const {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path folder_;
    bool mounted_ = false;
    std::string reason_;
};

// The dry run refuses with make's own words and exit code, before make does.
void ExpectDryRunRefusesAsMake(const Bench& bench, int model, const fs::path& card, const std::string& said) {
    const CliRun dry = bench.Make(model, {"--dry-run", "--card", card.string()});
    EXPECT_EQ(dry.exitCode, 1) << Show(dry);
    EXPECT_EQ(dry.err, said + "\n");
    EXPECT_NE(dry.out, "") << "the files are still listed";
    const CliRun made = bench.Make(model, {"--card", card.string()});
    EXPECT_EQ(made.exitCode, 1) << Show(made);
    EXPECT_EQ(made.err, said + "\n");
}

// A card that cannot be written is named on the line after the text.
std::string CannotCreateOn(const fs::path& card) {
    return std::string(kTextCreateFailed) + "\nПапка карты: " + card.string();
}

TEST(CliDryRun, AFullCardFailsAsMakeDoes) {
    const Bench bench;
    const TmpfsCard card(bench.folder / "full", "size=16k");
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    WriteBytes(bench.folder / "full" / "filler", std::vector<std::uint8_t>(16384));
    ExpectDryRunRefusesAsMake(bench, kCard8, bench.folder / "full", kTextNoRoom);
    ExpectDryRunRefusesAsMake(bench, kPackage2, bench.folder / "full", kTextWriteFailed);
    fs::remove(bench.folder / "full" / "filler");
    const CliRun dry = bench.Make(kCard8, {"--dry-run", "--card", (bench.folder / "full").string()});
    EXPECT_EQ(dry.exitCode, 0) << Show(dry);
}

TEST(CliDryRun, AReadOnlyCardFailsAsMakeDoes) {
    const Bench bench;
    if (::geteuid() != 0) {
        // The folder's own rights; root would write there all the same.
        const fs::path card = bench.folder / "card";
        fs::permissions(card, fs::perms::owner_read | fs::perms::owner_exec);
        ExpectDryRunRefusesAsMake(bench, kCard4, card, CannotCreateOn(card));
        ExpectDryRunRefusesAsMake(bench, kPackage4, card, CannotCreateOn(card));
        fs::permissions(card, fs::perms::owner_all);
        return;
    }
    const TmpfsCard card(bench.folder / "protected", "size=64k");
    if (!card.mounted()) GTEST_SKIP() << card.reason();
    ASSERT_TRUE(card.makeReadOnly()) << std::strerror(errno);
    ExpectDryRunRefusesAsMake(bench, kCard4, bench.folder / "protected", CannotCreateOn(bench.folder / "protected"));
    ExpectDryRunRefusesAsMake(bench, kPackage4, bench.folder / "protected", CannotCreateOn(bench.folder / "protected"));
}
#endif

TEST(CliDryRun, NoPreviewWithoutFiles) {
    const Bench bench;
    const CliRun dry = bench.Make(kCard2, {"--dry-run", "--preview", "out"});
    EXPECT_EQ(dry.exitCode, 2) << Show(dry);
    EXPECT_NE(dry.err.find("--preview"), std::string::npos);
}

}  // namespace
}  // namespace tavolet::clitest
