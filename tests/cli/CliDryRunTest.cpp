// tavolet-cli make --dry-run: the files and sizes that make then writes, and
// nothing on the card.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"
#include "output/UserMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    };
    const Case cases[] = {{kCard4, {"jinke/logo/logo.bin", "jinke/logo/logo.md5"}},
                          {kCard3, {"jinke/logo/logo.bin", "jinke/logo/logo.md5"}},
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
        EXPECT_EQ(dry.err, "");
    }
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

TEST(CliDryRun, NoPreviewWithoutFiles) {
    const Bench bench;
    const CliRun dry = bench.Make(kCard2, {"--dry-run", "--preview", "out"});
    EXPECT_EQ(dry.exitCode, 2) << Show(dry);
    EXPECT_NE(dry.err.find("--preview"), std::string::npos);
}

}  // namespace
}  // namespace tavolet::clitest
