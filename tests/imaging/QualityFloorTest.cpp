// A floor under the picture quality that smooth scaling buys: on a small
// zone plate, what the reader shows after smooth scaling must stay well
// closer to the reference than after nearest sampling. An assertion about
// pixels, not about time.

#include "imaging/Fit.h"
#include "imaging/Render.h"
#include "imaging/TestScreens.h"
#include "support/PictureQuality.h"

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

constexpr double kFloorDb = 6.0;

double ShownPsnr(const Bitmap& picture, const DeviceInfo& screen, ScaleMethod scale, Tone tone, bool dither,
                 const quality::Plane& reference) {
    const Bitmap fitted = FitPicture(picture, screen, FitOptions{scale, FitMode::width});
    RenderSettings settings;
    settings.tone = tone;
    settings.dither = dither;
    Bitmap preview;
    RenderLogo(settings, &fitted, preview, Placement{}, screen);
    return quality::Psnr(reference, quality::Viewed(quality::GrayOf(preview)));
}

TEST(QualityFloor, SmoothBeatsNearestOnAZonePlate) {
    // A 4× reduction, as a 2400 × 1800 chart onto a 600 × 800 reader.
    const Bitmap plate = quality::ZonePlate(480, 360);
    const DeviceInfo screen = Screen(120, 160, 4);
    const FitGeometry geometry = FitGeometryFor(480, 360, screen, FitMode::width);
    const quality::Plane reference = quality::Viewed(quality::ReferenceFit(plate, geometry));
    for (const Tone tone : {Tone::classic, Tone::accurate}) {
        for (const bool dither : {false, true}) {
            const double nearest = ShownPsnr(plate, screen, ScaleMethod::nearest, tone, dither, reference);
            const double smooth = ShownPsnr(plate, screen, ScaleMethod::smooth, tone, dither, reference);
            RecordProperty(std::string("psnr_") + (tone == Tone::classic ? "classic" : "accurate") +
                               (dither ? "_dithered" : "_plain"),
                           std::to_string(smooth) + " vs " + std::to_string(nearest));
            EXPECT_GE(smooth - nearest, kFloorDb) << "tone " << static_cast<int>(tone) << " dither " << dither;
        }
    }
}

}  // namespace
}  // namespace tavolet
