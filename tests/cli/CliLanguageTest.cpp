// End-to-end: tavolet-cli speaks English for an English system language (or
// TAVOLET_LANG=en): the core's texts come translated, in the same run as the
// command line's own.

#include "cli/CliTestCatalogue.h"
#include "cli/CliTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace tavolet::clitest {
namespace {

// Sets an environment variable (inherited by tavolet-cli) while it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class CliLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work_ / "devices.ini", TestCatalogueText() + "broken line\n");
        MakePicture(work_ / "start.jpg", 70, 50, 1);
        std::filesystem::create_directories(card_);
    }
    CliRun Run(const std::vector<std::string>& args) const { return RunCli(args, work_.path()); }

    TempFolder work_{"work"};
    std::filesystem::path card_ = work_ / "card";
    ScopedVariable noAll_{"LC_ALL", nullptr};
    ScopedVariable noMessages_{"LC_MESSAGES", nullptr};
    ScopedVariable config_{"XDG_CONFIG_HOME", (work_ / "config").c_str()};
};

const std::string kBrokenLine = std::to_string(kModelCount + 1);

TEST_F(CliLanguage, EnglishSystemGetsEnglishResults) {
    const ScopedVariable lang("LANG", "en_GB.UTF-8");
    const ScopedVariable override("TAVOLET_LANG", nullptr);
    const CliRun make = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(make.exitCode, 0) << make.err;
    EXPECT_EQ(make.err, "Error in devices.ini, line " + kBrokenLine + "\n");
    EXPECT_EQ(make.out, "The firmware file has been written\n");
    std::filesystem::remove(work_ / "devices.ini");
    const CliRun missing = Run({"models"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.starts_with("Cannot open devices.ini\nLooked in:\n" + (work_ / "devices.ini").string()))
        << missing.err;
    const CliRun picture = Run({"make", "--model-index", "1", "--catalogue", "nowhere.ini", "--card", card_.string(),
                                "--startup", "start.jpg"});
    EXPECT_EQ(picture.err, "Cannot open nowhere.ini\n");
}

TEST_F(CliLanguage, OverrideWinsOverTheSystemLanguage) {
    const ScopedVariable lang("LANG", "ru_RU.UTF-8");
    {
        const ScopedVariable override("TAVOLET_LANG", "en");
        const CliRun run = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "gone.jpg"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.find("Cannot read the file “gone.jpg”: the file does not exist") != std::string::npos)
            << run.err;
    }
    const ScopedVariable english("LANG", "en_US.UTF-8");
    const ScopedVariable override("TAVOLET_LANG", "ru");
    const CliRun run = Run({"make", "--model-index", "1", "--card", card_.string(), "--startup", "start.jpg"});
    EXPECT_EQ(run.out, "Файл для прошивки записан\n");
    EXPECT_EQ(run.err, "Ошибка в devices.ini, строка " + kBrokenLine + "\n");
}

}  // namespace
}  // namespace tavolet::clitest
