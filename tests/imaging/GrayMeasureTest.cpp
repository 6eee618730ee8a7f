// The panel's grays measured back from made-up photos of the real test
// pattern: known curves, the screen at an angle and turned, blur, noise,
// uneven light and glare, a warm white balance; and the photos refused.

#include "imaging/GrayMeasure.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MeasuredGrays.h"
#include "imaging/TestPattern.h"
#include "support/PanelCurves.h"
#include "support/PatternPhoto.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::kPanelCurves;
using testsupport::PanelCurve;
using testsupport::PanelPhoto;

// A model from its catalogue line.
DeviceInfo Model(const char* line) { return *ModelOfCatalogueLine(line); }

using testsupport::PhotoShot;

PanelPhoto Photo(const DeviceInfo& device, const std::vector<double>& lightness, const PhotoShot& shot) {
    return testsupport::PhotoOf(device.width, device.height, lightness, shot);
}

GrayMeasurement Measured(const DeviceInfo& device, const std::vector<double>& truth, const PhotoShot& shot) {
    const TestPattern pattern = *DrawTestPattern(device);
    return MeasureGrays(testsupport::PhotographPattern(pattern.picture, Photo(device, truth, shot)), device);
}

// The largest difference between the grays read back and the truth, over
// every level of the depth.
double WorstError(const GrayMeasurement& m, const std::vector<double>& truth, int bpp) {
    const std::vector<double> back = LevelLightnesses(m.points, 1 << bpp);
    double worst = 0;
    for (std::size_t level = 0; level < truth.size(); ++level) {
        worst = std::max(worst, std::abs(back[level] - truth[level]));
    }
    return worst;
}

const DeviceInfo kSixInch = Model("Reader 6:600:800:4:0:0:0:760:600:40");

// Each way of taking the photo, with the curves in turn.
TEST(GrayMeasure, EveryLevelComesBackWithinTwoLightness) {
    const auto& shots = testsupport::kPhotoShots;
    for (std::size_t s = 0; s < std::size(shots); ++s) {
        const PhotoShot& shot = shots[s];
        for (std::size_t c = 0; c < std::size(kPanelCurves); ++c) {
            // Straight on with every curve, the other shots with one each in turn.
            if (s > 0 && c != s % std::size(kPanelCurves)) continue;
            const PanelCurve& curve = kPanelCurves[c];
            SCOPED_TRACE(std::string(curve.name) + ", " + shot.what);
            const std::vector<double> truth = testsupport::CurveLevels(curve, 4);
            const GrayMeasurement m = Measured(kSixInch, truth, shot);
            ASSERT_TRUE(m.ok()) << static_cast<int>(m.refusal);
            EXPECT_LE(WorstError(m, truth, 4), 2.0);
            ASSERT_TRUE(m.screenCorners);
            ASSERT_EQ(m.readings.size(), 16u);
            EXPECT_EQ(m.points.front(), 0);
            EXPECT_EQ(m.points.back(), 100);
            EXPECT_TRUE(std::is_sorted(m.points.begin(), m.points.end()));
        }
    }
}

// The depths, on a panel lit unevenly, with glare, seen at an angle.
TEST(GrayMeasure, EveryDepthOnAnUnevenPanel) {
    const struct {
        DeviceInfo device;
        const PanelCurve& curve;
    } cases[] = {
        {Model("Reader 2:600:800:2:0:0:0:770:600:30"), kPanelCurves[0]},
        {Model("Reader 3:768:1024:3:0:0:0:984:768:40"), kPanelCurves[2]},
        {Model("Reader 4:1404:1872:4:0:0:0:1812:1404:60"), kPanelCurves[1]},
        {Model("Reader 8:825:1200:8:0:0:0:0:0:0"), kPanelCurves[2]},
        {Model("Reader 8 bunched:825:1200:8:0:0:0:0:0:0"), kPanelCurves[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        const int bpp = c.device.bitsPerPixel;
        const std::vector<double> truth = testsupport::CurveLevels(c.curve, bpp);
        const GrayMeasurement m = Measured(c.device, truth, testsupport::kUnevenPanel);
        ASSERT_TRUE(m.ok()) << static_cast<int>(m.refusal);
        EXPECT_EQ(m.points.size(), static_cast<std::size_t>(GraysPointCount(bpp)));
        EXPECT_LE(WorstError(m, truth, bpp), 2.0);
    }
}

// The outline found is where the screen is; measuring within it again, as
// after the user has dragged its corners, reads the same.
TEST(GrayMeasure, OutlineIsTheScreenAndCanBeGivenByHand) {
    const std::vector<double> truth = testsupport::CurveLevels(kPanelCurves[2], 4);
    const PanelPhoto setup = Photo(kSixInch, truth, PhotoShot{"perspective", 0.8, 10, 0.15});
    const Bitmap photo = testsupport::PhotographPattern(DrawTestPattern(kSixInch)->picture, setup);
    const GrayMeasurement found = MeasureGrays(photo, kSixInch);
    ASSERT_TRUE(found.ok());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR((*found.screenCorners)[i].x, setup.corners[i].x, 3) << i;
        EXPECT_NEAR((*found.screenCorners)[i].y, setup.corners[i].y, 3) << i;
    }
    const GrayMeasurement byHand = MeasureGraysAt(photo, kSixInch, setup.corners);
    ASSERT_TRUE(byHand.ok());
    EXPECT_LE(WorstError(byHand, truth, 4), 2.0);
}

TEST(GrayMeasure, RefusesWhatCannotBeMeasured) {
    const std::vector<double> truth = testsupport::CurveLevels(kPanelCurves[0], 4);
    const TestPattern pattern = *DrawTestPattern(kSixInch);
    // The room alone: the screen is somewhere else.
    PanelPhoto room = Photo(kSixInch, truth, PhotoShot{"away"});
    for (PlanePoint& corner : room.corners) corner.x += 5000;
    EXPECT_EQ(MeasureGrays(testsupport::PhotographPattern(pattern.picture, room), kSixInch).refusal,
              MeasureRefusal::noPattern);
    // A picture on the screen, not the pattern.
    LevelPicture ramp = pattern.picture;
    for (std::size_t i = 0; i < ramp.levels.size(); ++i) ramp.levels[i] = static_cast<std::uint8_t>(i % 600 / 40);
    EXPECT_EQ(
        MeasureGrays(testsupport::PhotographPattern(ramp, Photo(kSixInch, truth, PhotoShot{"ramp"})), kSixInch).refusal,
        MeasureRefusal::noPattern);
    // Another model's pattern: the same screen under another name, and another screen.
    for (const DeviceInfo& other :
         {Model("Reader 6 B:600:800:4:0:0:0:760:600:40"), Model("Reader 7:758:1024:4:0:0:0:0:0:0")}) {
        const GrayMeasurement m = MeasureGrays(
            testsupport::PhotographPattern(DrawTestPattern(other)->picture, Photo(other, truth, PhotoShot{"other"})),
            kSixInch);
        EXPECT_EQ(m.refusal, MeasureRefusal::otherModel) << other.name;
        EXPECT_EQ(m.codeFound, PatternCodeOf(other)) << other.name;
    }
    // Too little light, and so much that the white is burnt out.
    PhotoShot dark{"dark"};
    dark.exposure = 0.03;
    EXPECT_EQ(Measured(kSixInch, truth, dark).refusal, MeasureRefusal::tooDark);
    PhotoShot black{"black"};
    black.exposure = 0.001;
    EXPECT_EQ(Measured(kSixInch, truth, black).refusal, MeasureRefusal::tooDark);
    // Blur that reaches into the patches' middles, or a screen so small in
    // the photo that its own pixels do; more blur still hides the marks.
    PhotoShot blurred{"blurred"};
    blurred.blur = 3.5;
    EXPECT_EQ(Measured(kSixInch, truth, blurred).refusal, MeasureRefusal::blurred);
    PhotoShot far{"far"};
    far.width = 1000;
    far.height = 750;
    far.blur = 1.6;
    EXPECT_EQ(Measured(kSixInch, truth, far).refusal, MeasureRefusal::blurred);
    blurred.blur = 6;
    EXPECT_EQ(Measured(kSixInch, truth, blurred).refusal, MeasureRefusal::noPattern);
    PhotoShot burnt{"burnt"};
    burnt.exposure = 3.5;
    EXPECT_EQ(Measured(kSixInch, truth, burnt).refusal, MeasureRefusal::burntOut);
    // Nothing to measure: black and white only, or no room for the block.
    EXPECT_EQ(MeasureGrays(Bitmap(100, 100), Model("Mono:600:800:1:0:0:0:0:0:0")).refusal,
              MeasureRefusal::blackAndWhite);
    EXPECT_EQ(MeasureGrays(Bitmap(100, 100), Model("Tiny:160:120:4:0:0:0:0:0:0")).refusal,
              MeasureRefusal::noMeasuringBlock);
    EXPECT_EQ(MeasureGrays(Bitmap(), kSixInch).refusal, MeasureRefusal::noPattern);
}

TEST(GrayMeasure, LevelsWithinTwoLightnessOfANeighbourAreNamed) {
    EXPECT_EQ(LevelsHardToTellApart({0, 1.5, 10, 30, 31, 60, 100}), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_TRUE(LevelsHardToTellApart({0, 50, 100}).empty());
}

}  // namespace
}  // namespace tavolet
