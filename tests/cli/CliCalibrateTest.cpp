// End-to-end: `calibrate` measures a phone-sized JPEG of the real test
// pattern back, writes the line into the user's catalogue keeping every
// other line, and refuses the photos it cannot measure, writing nothing.

#include "catalogue/Catalogue.h"
#include "catalogue/MeasuredGrays.h"
#include "cli/CliTestSupport.h"
#include "imaging/TestPattern.h"
#include "support/PanelCurves.h"
#include "support/PatternPhoto.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet::clitest {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Comments, a CR LF line and a model after the one measured: all of it must
// stay as it is.
const std::string kCatalogue =
    "# my readers\r\n"
    "Six:600:800:4:0:0:0:760:600:40\r\n"
    "; an old one\r\n"
    "Two:600:800:2:1:262144:0:770:600:30\r\n"
    "Eight:825:1200:8:0:0:0:0:0:0\r\n";
const std::string kSixLine = "Six:600:800:4:0:0:0:760:600:40";

// The photo a phone takes of `line`'s pattern (12 megapixels unless told),
// saved as a JPEG.
void Photograph(const std::string& line, const fs::path& file, const std::vector<double>& lightness,
                double exposure = 1, int width = 4000, int height = 3000) {
    const DeviceInfo device = *ModelOfCatalogueLine(line);
    testsupport::PhotoShot shot = testsupport::kPhoneShot;
    shot.exposure = exposure;
    shot.width = width;
    shot.height = height;
    const testsupport::PanelPhoto photo = testsupport::PhotoOf(device.width, device.height, lightness, shot);
    ASSERT_EQ(testsupport::WriteJpeg(file, testsupport::PhotographPattern(DrawTestPattern(device)->picture, photo), 88),
              "");
}

class CliCalibrate : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(work.path() / "readers.ini", kCatalogue);
        options = English();
        options.environment.push_back("XDG_CONFIG_HOME=" + config.path().string());
    }
    CliRun Calibrate(const std::string& photo, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"calibrate", photo, "--catalogue", "readers.ini", "--model", "Six"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args, work.path(), options);
    }
    fs::path userCatalogue() const { return config.path() / "tavolet" / "devices.ini"; }

    TempFolder work{"calibrate"};
    TempFolder config{"config"};
    CliRunOptions options;
};

// The printed line's grays against the truth, at every level.
double WorstError(const std::string& out, const std::vector<double>& truth) {
    const std::string firstLine = out.substr(0, out.find('\n'));
    const std::optional<DeviceInfo> model = ModelOfCatalogueLine(firstLine);
    if (!model || model->grays.empty()) return 100;
    const std::vector<double> back = LevelLightnesses(model->grays, static_cast<int>(truth.size()));
    double worst = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) worst = std::max(worst, std::abs(back[i] - truth[i]));
    return worst;
}

TEST_F(CliCalibrate, PrintsTheMeasuredLineAndWritesNothingUnasked) {
    const std::vector<double> truth = testsupport::CurveLevels(testsupport::kPanelCurves[1], 4);
    Photograph(kSixLine, work.path() / "phone.jpg", truth);
    const CliRun run = Calibrate("phone.jpg");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with(kSixLine + ":grays=0,")) << run.out;
    EXPECT_LE(WorstError(run.out, truth), 2.0) << run.out;
    EXPECT_TRUE(Contains(run.out, "level  measured L*  preview L*  copies differ by\n    0        ")) << run.out;
    EXPECT_TRUE(Contains(run.out, "Hard to tell apart (within 2 L* of a neighbour): ")) << run.out;
    EXPECT_FALSE(fs::exists(userCatalogue()));
    EXPECT_EQ(ReadText(work.path() / "readers.ini"), kCatalogue);
}

// The catalogue in use is copied into the user's, with a message; the
// model's line is replaced there, every other line kept byte for byte, and
// `models` marks it. A second run replaces the line in place.
TEST_F(CliCalibrate, WriteReplacesTheModelsLineInTheUsersCatalogue) {
    const std::vector<double> truth = testsupport::CurveLevels(testsupport::kPanelCurves[0], 4);
    Photograph(kSixLine, work.path() / "phone.jpg", truth);
    const CliRun run = Calibrate("phone.jpg", {"--write"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string line = run.out.substr(0, run.out.find('\n'));
    EXPECT_TRUE(Contains(run.out, "The catalogue readers.ini was copied to " + userCatalogue().string())) << run.out;
    std::string expected = kCatalogue;
    expected.replace(expected.find(kSixLine), kSixLine.size(), line);
    EXPECT_EQ(ReadText(userCatalogue()), expected);
    EXPECT_EQ(ReadText(work.path() / "readers.ini"), kCatalogue);

    const CliRun models = RunCli({"models", "--catalogue", userCatalogue().string()}, work.path(), options);
    ASSERT_EQ(models.exitCode, 0) << models.err;
    std::istringstream lines(models.out);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_TRUE(first.starts_with("1  Six") && first.ends_with("  grays measured")) << first;
    EXPECT_FALSE(Contains(second, "grays measured")) << second;

    // Measured again from the user's catalogue, now the one in use: no copy, one line.
    const CliRun again =
        RunCli({"calibrate", "phone.jpg", "--catalogue", userCatalogue().string(), "--model", "Six", "--write"},
               work.path(), options);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(Contains(again.out, "was copied")) << again.out;
    EXPECT_EQ(ReadText(userCatalogue()), expected);
}

// Nothing written for a photo that cannot be measured, --write or not.
TEST_F(CliCalibrate, RefusesWhatItCannotMeasure) {
    const std::vector<double> truth = testsupport::CurveLevels(testsupport::kPanelCurves[2], 4);
    Photograph(kSixLine, work.path() / "dark.jpg", truth, 0.02, 1600, 1200);
    Photograph(kSixLine, work.path() / "burnt.jpg", truth, 4, 1600, 1200);
    Photograph(kSixLine, work.path() / "far.jpg", truth, 1, 1000, 750);
    Photograph("Seven:758:1024:4:0:0:0:0:0:0", work.path() / "other.jpg", truth, 1, 1600, 1200);
    MakePicture(work.path() / "holiday.jpg", 1600, 1200, 3);
    const struct {
        const char* photo;
        std::string said;
    } cases[] = {
        {"holiday.jpg", "holiday.jpg shows no test pattern of model \"Six\""},
        {"other.jpg", "other.jpg shows the test pattern of another model than \"Six\""},
        {"dark.jpg", "dark.jpg is too dark to measure"},
        {"burnt.jpg", "burnt.jpg is burnt out"},
        {"far.jpg", "far.jpg is too blurred to measure, or the screen too small in it"},
        {"missing.jpg", "missing.jpg"},
    };
    for (const auto& c : cases) {
        const CliRun run = Calibrate(c.photo, {"--write"});
        EXPECT_EQ(run.exitCode, 1) << c.photo;
        EXPECT_TRUE(Contains(run.err, c.said)) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(fs::exists(userCatalogue())) << c.photo;
    }
    // Another model of the catalogue is named.
    WriteText(work.path() / "readers.ini", kCatalogue + "Seven:758:1024:4:0:0:0:0:0:0\n");
    const CliRun named = Calibrate("other.jpg");
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_TRUE(Contains(named.err, "other.jpg shows the test pattern of model \"Seven\", not of \"Six\""))
        << named.err;
}

TEST_F(CliCalibrate, CommandLineMistakes) {
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"calibrate", "--model", "Six"}, "calibrate needs a PHOTO"},
        {{"calibrate", "a.jpg"}, "calibrate needs --model NAME or --model-index N"},
        {{"calibrate", "a.jpg", "b.jpg", "--model", "Six"}, "calibrate takes one PHOTO, \"b.jpg\" is a second one"},
        {{"calibrate", "a.jpg", "--model", "Six", "--model-index", "1"}, "give either --model or --model-index"},
        {{"make", "--write"}, "--write is not an option of make"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args, work.path(), options);
        EXPECT_EQ(run.exitCode, 2) << c.said;
        EXPECT_TRUE(Contains(run.err, c.said)) << run.err;
    }
}

}  // namespace
}  // namespace tavolet::clitest
