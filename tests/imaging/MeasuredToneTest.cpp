// The accurate tone on a model with measured grays: levels are chosen by
// the panel's own light, and the classic tone does not look at them.

#include "catalogue/MeasuredGrays.h"
#include "imaging/Framebuffer.h"
#include "imaging/LevelPicture.h"
#include "imaging/Render.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestScreens.h"
#include "support/PanelCurves.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;
using testsupport::kPanelCurves;
using testsupport::PanelCurve;

DeviceInfo Calibrated(int width, int height, int bpp, const std::vector<double>& points) {
    DeviceInfo device = Screen(width, height, bpp);
    device.grays = points;
    return device;
}

Bitmap Flat(int width, int height, std::uint8_t gray) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) std::fill(b.row(y), b.row(y) + b.rowBytes(), gray);
    return b;
}

RenderSettings Accurate(DitherMethod method, bool dither = true) {
    RenderSettings settings;
    settings.tone = Tone::accurate;
    settings.dither = dither;
    settings.method = method;
    return settings;
}

// The levels a render packs, as the framebuffer holds them.
LevelPicture RenderedLevels(const RenderSettings& settings, const Bitmap& source, const DeviceInfo& device,
                            LevelGrays grays = LevelGrays::measured) {
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
    Bitmap preview;
    RenderLogo(settings, &source, preview, {}, device, frame, grays);
    return LevelsOfFrame(frame, device.width, device.height, device.bitsPerPixel);
}

// The mean of the panel's light over the levels, relative to its black and white.
double MeanPanelLight(const LevelPicture& levels, const DeviceInfo& device) {
    const std::vector<double> lightness = LevelLightnesses(device.grays, 1 << device.bitsPerPixel);
    double sum = 0;
    for (const std::uint8_t level : levels.levels) sum += LightOfLightness(lightness[level]);
    return sum / static_cast<double>(levels.levels.size());
}

// The light between the two levels around `light` on the panel.
double StepAround(double light, const DeviceInfo& device) {
    const std::vector<double> lightness = LevelLightnesses(device.grays, 1 << device.bitsPerPixel);
    double below = 0;
    double above = 1;
    for (const double l : lightness) {
        const double level = LightOfLightness(l);
        if (level <= light) below = std::max(below, level);
        if (level > light) above = std::min(above, level);
    }
    return above - below;
}

// A flat 30 % (and other lights) dithered by each method keeps its light on
// the panel, within a percent; Atkinson's kernel (which drops a quarter of
// every error) and the screens of few thresholds within the step between
// the two levels around it, as without measured grays.
TEST(MeasuredTone, FlatLightIsKeptOnThePanelByEveryMethod) {
    const std::uint8_t thirtyPercent = LinearToSrgb(0.30f);
    ASSERT_NEAR(SrgbToLinear(thirtyPercent), 0.30, 0.002);
    for (const PanelCurve& curve : kPanelCurves) {
        for (const int bpp : {2, 3, 4, 8}) {
            const DeviceInfo device = Calibrated(128, 128, bpp, testsupport::CurvePoints(curve, bpp));
            for (const DitherMethodInfo& info : DitherMethods()) {
                const bool close = (info.kind == DitherKind::errorDiffusion && info.method != DitherMethod::atkinson) ||
                                   info.method == DitherMethod::blueNoise || info.method == DitherMethod::bayer8;
                for (const std::uint8_t gray :
                     {thirtyPercent, std::uint8_t{40}, std::uint8_t{110}, std::uint8_t{220}}) {
                    SCOPED_TRACE(std::string(curve.name) + ", " + info.name + ", " + std::to_string(bpp) +
                                 " bpp, gray " + std::to_string(gray));
                    const LevelPicture levels = RenderedLevels(Accurate(info.method), Flat(128, 128, gray), device);
                    const double wanted = SrgbToLinear(gray);
                    EXPECT_NEAR(MeanPanelLight(levels, device), wanted, close ? 0.01 : StepAround(wanted, device));
                }
            }
        }
    }
}

// Without dithering each value takes the level whose measured lightness is
// nearest to its own: black and white are the panel's, the rest keeps its
// relative light as well as the levels allow.
TEST(MeasuredTone, PlainValuesTakeTheNearestMeasuredLevel) {
    for (const PanelCurve& curve : kPanelCurves) {
        for (const int bpp : {1, 2, 4, 8}) {
            SCOPED_TRACE(std::string(curve.name) + ", " + std::to_string(bpp) + " bpp");
            const DeviceInfo device = Calibrated(256, 1, bpp, testsupport::CurvePoints(curve, bpp));
            const std::vector<double> lightness = LevelLightnesses(device.grays, 1 << bpp);
            Bitmap ramp(256, 1);
            for (int x = 0; x < 256; ++x) std::fill(ramp.row(0) + 3 * x, ramp.row(0) + 3 * x + 3, x);
            const LevelPicture levels = RenderedLevels(Accurate(DitherMethod::floydSteinberg, false), ramp, device);
            EXPECT_EQ(levels.levels.front(), 0);
            EXPECT_EQ(levels.levels.back(), (1 << bpp) - 1);
            for (int value = 0; value < 256; ++value) {
                const double wanted = LightnessOfLight(SrgbToLinear(static_cast<std::uint8_t>(value)));
                const double got = std::abs(lightness[levels.levels[static_cast<std::size_t>(value)]] - wanted);
                for (const double other : lightness) EXPECT_LE(got, std::abs(other - wanted) + 1e-9) << value;
            }
        }
    }
}

// Levels that look the same, or nearly: a choice among them, and the light
// still kept.
TEST(MeasuredTone, LevelsOfTheSameLightAreOneChoice) {
    const DeviceInfo device = Calibrated(128, 128, 3, {0, 0, 0.05, 30, 30, 30.02, 100, 100});
    for (const DitherMethod method : {DitherMethod::floydSteinberg, DitherMethod::jarvis, DitherMethod::bayer8}) {
        for (const std::uint8_t gray : {std::uint8_t{1}, std::uint8_t{90}, std::uint8_t{180}, std::uint8_t{254}}) {
            const LevelPicture levels = RenderedLevels(Accurate(method), Flat(128, 128, gray), device);
            EXPECT_NEAR(MeanPanelLight(levels, device), SrgbToLinear(gray), 0.01)
                << DitherMethodName(method) << ", gray " << int{gray};
        }
    }
}

// The classic tone, and the ideal grays asked for, write what a model
// without grays gets; so does the accurate tone of a model without them.
TEST(MeasuredTone, ClassicToneAndIdealGraysIgnoreTheMeasuredOnes) {
    const DeviceInfo plain = Screen(64, 48, 4);
    const DeviceInfo measured = Calibrated(64, 48, 4, testsupport::CurvePoints(kPanelCurves[0], 4));
    Bitmap picture(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) std::fill(picture.row(y) + 3 * x, picture.row(y) + 3 * x + 3, (x * 4 + y) % 256);
    }
    for (const DitherMethodInfo& info : DitherMethods()) {
        for (const bool dither : {false, true}) {
            RenderSettings classic = Accurate(info.method, dither);
            classic.tone = Tone::classic;
            EXPECT_TRUE(RenderedLevels(classic, picture, measured) == RenderedLevels(classic, picture, plain))
                << info.name;
            const RenderSettings accurate = Accurate(info.method, dither);
            EXPECT_TRUE(RenderedLevels(accurate, picture, measured, LevelGrays::ideal) ==
                        RenderedLevels(accurate, picture, plain))
                << info.name;
            EXPECT_FALSE(RenderedLevels(accurate, picture, measured) == RenderedLevels(accurate, picture, plain))
                << info.name;
        }
    }
}

TEST(MeasuredTone, PanelGraysShowEachLevelAsThePanelDoes) {
    EXPECT_EQ(PanelGrays(Screen(1, 1, 2)), (std::vector<std::uint8_t>{0, 85, 170, 255}));
    EXPECT_EQ(PanelGrays(Screen(1, 1, 5)).size(), 32u);
    EXPECT_TRUE(PanelGrays(Screen(1, 1, 9)).empty());
    // 50 L* is about 18 % light: sRGB 118.
    const std::vector<std::uint8_t> shown = PanelGrays(Calibrated(1, 1, 2, {0, 10, 50, 100}));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[2], LinearToSrgb(static_cast<float>(LightOfLightness(50))));
    EXPECT_EQ(shown[3], 255);
    EXPECT_LT(shown[1], shown[2]);
}

}  // namespace
}  // namespace tavolet
