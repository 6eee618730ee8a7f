// The backups tavolet-cli makes before each write, `backups`, `restore` and
// the test pattern, through the real binary.

#include "CliTestCatalogue.h"
#include "CliTestSupport.h"
#include "catalogue/Catalogue.h"
#include "imaging/Framebuffer.h"
#include "imaging/TestPattern.h"
#include "output/CardFileCheck.h"

#include <map>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

namespace fs = std::filesystem;
using CardFiles = std::map<std::string, std::vector<std::uint8_t>>;

CardFiles FilesUnder(const fs::path& root) {
    CardFiles files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    return files;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliBackups : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", TestCatalogueText());
        MakePicture(work_ / "start.jpg", 70, 50, 1);
        MakePicture(work_ / "stop.bmp", 30, 20, 2);
        fs::create_directories(card_);
    }
    // In English, with the backups in a folder of the test's.
    CliRun Run(const std::vector<std::string>& args, const fs::path& dataHome) const {
        CliRunOptions options = English();
        options.environment.push_back("XDG_DATA_HOME=" + dataHome.string());
        return RunCli(args, work_.path(), options);
    }
    CliRun Run(const std::vector<std::string>& args) const { return Run(args, data_); }
    CliRun Make(int model, const std::vector<std::string>& more) const {
        std::vector<std::string> args = {"make", "--model-index", std::to_string(model), "--card", card_.string()};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args);
    }
    fs::path Backups() const { return data_ / "tavolet" / "backups"; }

    TempFolder work_{"work"};
    fs::path card_ = work_ / "card";
    fs::path data_ = work_ / "data";
};

TEST_F(CliBackups, MakeKeepsTheOldLogoAndRestoreBringsItBack) {
    for (const int model : {int{kCard4}, int{kPackage2}}) {
        SCOPED_TRACE(model);
        fs::remove_all(card_);
        fs::remove_all(data_);
        fs::create_directories(card_);
        const CliRun first = Make(model, {"--startup", "start.jpg"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        const std::string written = "The firmware file has been written\nCard folder: " + card_.string() + "\n";
        EXPECT_EQ(first.out, written);  // an empty card: nothing to keep
        EXPECT_FALSE(fs::exists(Backups()));
        const CardFiles old = FilesUnder(card_);

        const CliRun second = Make(model, {"--startup", "start.jpg", "--startup-dither"});
        ASSERT_EQ(second.exitCode, 0) << second.err;
        // The card folder on the line after the success text, the backup's after that.
        EXPECT_TRUE(
            second.out.starts_with(written + "The card’s old logo has been kept in the folder:\n" + Backups().string()))
            << second.out;
        const CardFiles newer = FilesUnder(card_);
        ASSERT_NE(newer, old);

        const CliRun listed = Run({"backups"});
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_TRUE(listed.out.starts_with("1  ")) << listed.out;
        EXPECT_TRUE(Contains(listed.out, model == kCard4 ? "jinke/logo/logo.md5  32 bytes  ok" : "ZOVIDERE.PAK"))
            << listed.out;

        const CliRun restored = Run({"restore", "1", "--card", card_.string()});
        ASSERT_EQ(restored.exitCode, 0) << restored.err;
        EXPECT_EQ(FilesUnder(card_), old);
        EXPECT_TRUE(restored.out.starts_with(written)) << restored.out;
        EXPECT_TRUE(Contains(restored.out, "kept in the folder")) << restored.out;
        // The restore kept what it replaced: restoring that one undoes it.
        const CliRun undone = Run({"restore", "1", "--card", card_.string()});
        ASSERT_EQ(undone.exitCode, 0) << undone.err;
        EXPECT_EQ(FilesUnder(card_), newer);
        EXPECT_TRUE(Contains(undone.out, "kept in the folder")) << undone.out;
        // The same bytes as the newest backup: no new one. The card holds
        // the newer logo again; the first make keeps it, the second finds it kept.
        ASSERT_EQ(Make(model, {"--startup", "start.jpg", "--startup-dither"}).exitCode, 0);
        const CliRun same = Make(model, {"--startup", "start.jpg", "--startup-dither"});
        ASSERT_EQ(same.exitCode, 0) << same.err;
        EXPECT_TRUE(Contains(same.out, "was already kept")) << same.out;
    }
}

TEST_F(CliBackups, AFolderThatCannotBeWrittenStopsMakeUnlessNoBackup) {
    ASSERT_EQ(Make(kCard1, {"--startup", "start.jpg"}).exitCode, 0);
    const CardFiles old = FilesUnder(card_);
    WriteText(work_ / "blocked", "a file where the data folder should be");
    const CliRun refused =
        Run({"make", "--model-index", std::to_string(kCard1), "--card", card_.string(), "--startup", "stop.bmp"},
            work_ / "blocked");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "could not be kept, so nothing was written")) << refused.err;
    EXPECT_EQ(FilesUnder(card_), old);
    const CliRun anyway = Run({"make", "--model-index", std::to_string(kCard1), "--card", card_.string(), "--startup",
                               "stop.bmp", "--no-backup"},
                              work_ / "blocked");
    EXPECT_EQ(anyway.exitCode, 0) << anyway.err;
    EXPECT_EQ(anyway.out, "The firmware file has been written\nCard folder: " + card_.string() + "\n");
    EXPECT_NE(FilesUnder(card_), old);
}

TEST_F(CliBackups, ADamagedBackupIsListedAndRefused) {
    ASSERT_EQ(Make(kCard2, {"--startup", "start.jpg"}).exitCode, 0);
    ASSERT_EQ(Make(kCard2, {"--startup", "stop.bmp"}).exitCode, 0);
    const CardFiles card = FilesUnder(card_);
    const fs::path folder = fs::directory_iterator(Backups())->path();
    WriteText(folder / "jinke/logo/logo.md5", "not the digest it had");
    const CliRun listed = Run({"backups"});
    EXPECT_TRUE(Contains(listed.out, "DAMAGED")) << listed.out;
    EXPECT_TRUE(Contains(listed.out, "CHANGED: its SHA-256 does not match")) << listed.out;
    for (const std::string& which : {std::string("1"), folder.string()}) {
        const CliRun refused = Run({"restore", which, "--card", card_.string()});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(Contains(refused.err, "This copy is damaged")) << refused.err;
    }
    EXPECT_EQ(FilesUnder(card_), card);
}

TEST_F(CliBackups, RestoreNamesWhatIsWrong) {
    const CliRun none = Run({"restore", "3", "--card", card_.string()});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(Contains(none.err, "there is no backup 3")) << none.err;
    const CliRun noCard = Run({"restore", "1"});
    EXPECT_EQ(noCard.exitCode, 2);
    EXPECT_TRUE(Contains(noCard.err, "restore needs --card DIR")) << noCard.err;
    const CliRun two = Run({"restore", "1", "2", "--card", card_.string()});
    EXPECT_EQ(two.exitCode, 2);
    const CliRun empty = Run({"backups"});
    EXPECT_TRUE(empty.out.starts_with("No backups in ")) << empty.out;
}

TEST_F(CliBackups, ThePatternIsWrittenPixelForPixel) {
    std::vector<std::string> lines;
    const std::string catalogue = TestCatalogueText();
    for (std::size_t at = 0; at < catalogue.size();) {
        const std::size_t end = catalogue.find('\n', at);
        lines.push_back(catalogue.substr(at, end - at));
        at = end + 1;
    }
    for (const int model : {int{kCard1}, int{kCard3}, int{kPackage4}, int{kCard8}}) {
        SCOPED_TRACE(model);
        fs::remove_all(card_);
        fs::create_directories(card_);
        const CliRun made = Make(model, {"--startup-pattern", "--no-backup"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::optional<DeviceInfo> device = ModelOfCatalogueLine(lines[static_cast<std::size_t>(model - 1)]);
        ASSERT_TRUE(device);
        const InspectionReport report = InspectCardPath(card_, &*device);
        ASSERT_TRUE(report.ok());
        const InspectedFrame& frame = report.frames.front();
        LevelPicture expected = DrawTestPattern(*device)->picture;
        // A last byte the framebuffer's size leaves out keeps its pixels white.
        const std::size_t stored = frame.bytes.size() * static_cast<std::size_t>(PixelsPerByte(device->bitsPerPixel));
        for (std::size_t i = stored; i < expected.levels.size(); ++i)
            expected.levels[i] = static_cast<std::uint8_t>(expected.TopLevel());
        EXPECT_TRUE(LevelsOfFrame(frame.bytes, frame.width, frame.height, frame.bitsPerPixel) == expected);
    }
    const CliRun both = Make(kCard1, {"--startup-pattern", "--startup", "start.jpg"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(Contains(both.err, "a test pattern takes the place of a picture")) << both.err;
    const CliRun adjusted = Make(kCard1, {"--startup-pattern", "--startup-dither"});
    EXPECT_EQ(adjusted.exitCode, 2);
    const CliRun packageShutdown = Make(kPackage1, {"--shutdown-pattern"});
    EXPECT_EQ(packageShutdown.exitCode, 2);
}

}  // namespace
}  // namespace tavolet::clitest
