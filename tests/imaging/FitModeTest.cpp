// The three fit modes as geometry: fitted size, the part cut off and the
// centred place, over picture shapes wider, taller, smaller than and equal
// to the screen.

#include "imaging/Fit.h"
#include "imaging/TestScreens.h"

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

struct ModeCase {
    int srcW, srcH;
    FitMode mode;
    int fitW, fitH;
    long long offsetX, offsetY;  // cut off on the left / at the top, in scaled pixels
    Placement place;
    long long sourceSpan, fittedSpan;
};

TEST(FitGeometry, EveryModeOnEveryShapeOfPictureOnA300By400Screen) {
    const DeviceInfo screen = Screen(300, 400, 4);
    const ModeCase cases[] = {
        // wider than the screen (landscape)
        {1200, 900, FitMode::width, 300, 225, 0, 0, {0, 87}, 1200, 300},
        {1200, 900, FitMode::whole, 300, 225, 0, 0, {0, 87}, 1200, 300},
        {1200, 900, FitMode::fill, 300, 400, 116, 0, {0, 0}, 900, 400},  // scaled 533 × 400
        // taller than the screen
        {200, 800, FitMode::width, 200, 400, 0, 0, {50, 0}, 200, 200},  // cut at the bottom
        {200, 800, FitMode::whole, 100, 400, 0, 0, {100, 0}, 800, 400},
        {200, 800, FitMode::fill, 300, 400, 0, 400, {0, 0}, 200, 300},  // scaled 300 × 1200
        // smaller than the screen
        {100, 50, FitMode::width, 100, 50, 0, 0, {100, 175}, 100, 100},  // never enlarged
        {100, 50, FitMode::whole, 300, 150, 0, 0, {0, 125}, 100, 300},
        {100, 50, FitMode::fill, 300, 400, 250, 0, {0, 0}, 50, 400},  // scaled 800 × 400
        // the screen's own size and shape
        {300, 400, FitMode::width, 300, 400, 0, 0, {0, 0}, 300, 300},
        {300, 400, FitMode::whole, 300, 400, 0, 0, {0, 0}, 300, 300},
        {300, 400, FitMode::fill, 300, 400, 0, 0, {0, 0}, 300, 300},
        {600, 800, FitMode::whole, 300, 400, 0, 0, {0, 0}, 600, 300},
        {150, 200, FitMode::fill, 300, 400, 0, 0, {0, 0}, 150, 300},
        // a thread-thin picture keeps a pixel in whole; width lets it vanish
        {10000, 1, FitMode::whole, 300, 1, 0, 0, {0, 199}, 10000, 300},
        {10000, 1, FitMode::width, 300, 0, 0, 0, {0, 200}, 10000, 300},
        {10000, 1, FitMode::fill, 300, 400, 1999850, 0, {0, 0}, 1, 400},
    };
    for (const ModeCase& c : cases) {
        const FitGeometry g = FitGeometryFor(c.srcW, c.srcH, screen, c.mode);
        const auto name = ::testing::Message() << c.srcW << " x " << c.srcH << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(g.size, (FitSize{c.fitW, c.fitH})) << name;
        EXPECT_EQ(g.offsetX, c.offsetX) << name;
        EXPECT_EQ(g.offsetY, c.offsetY) << name;
        EXPECT_EQ(g.place, c.place) << name;
        EXPECT_EQ(g.sourceSpan * c.fittedSpan, c.sourceSpan * g.fittedSpan) << name;  // the same factor
    }
}

TEST(FitGeometry, WidthModeIsTheFittedSizeAndTheCentredPlace) {
    for (const int w : {1, 7, 299, 300, 301, 5000}) {
        for (const int h : {1, 3, 400, 401, 9000}) {
            const DeviceInfo screen = Screen(300, 400, 4);
            const FitGeometry g = FitGeometryFor(w, h, screen, FitMode::width);
            const FitSize size = FittedSize(w, h, screen);
            EXPECT_EQ(g.size, size);
            EXPECT_EQ(g.place, CenteredPlacement(size.width, size.height, screen));
        }
    }
}

TEST(FitGeometry, EmptyPictureOrScreenGivesNothing) {
    for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
        EXPECT_EQ(FitGeometryFor(0, 10, Screen(300, 400, 4), mode).size, FitSize{}) << static_cast<int>(mode);
        EXPECT_EQ(FitGeometryFor(10, 10, Screen(0, 400, 4), mode).size, FitSize{}) << static_cast<int>(mode);
    }
}

// Nearest sampling through the geometry is the classic fit in width mode and
// samples the middle of the scaled picture in fill.
TEST(NearestFit, FollowsTheGeometry) {
    Bitmap picture(40, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            picture.row(y)[x * 3] = static_cast<std::uint8_t>(x);
            picture.row(y)[x * 3 + 1] = static_cast<std::uint8_t>(y);
        }
    }
    for (const int screenW : {7, 20, 40, 55}) {
        const DeviceInfo screen = Screen(screenW, 6, 4);
        EXPECT_TRUE(FitPicture(picture, screen, FitOptions{}) == FitPicture(picture, screen)) << screenW;
        EXPECT_TRUE(NearestFit(picture, FitGeometryFor(40, 10, screen, FitMode::width)) == FitPicture(picture, screen))
            << screenW;
    }
    // Fill on 10 × 10: scaled to 40 × 10 ... by height factor 1, cut 15 on the left.
    const Bitmap filled = FitPicture(picture, Screen(10, 10, 4), FitOptions{ScaleMethod::nearest, FitMode::fill});
    ASSERT_EQ(filled.width(), 10);
    ASSERT_EQ(filled.height(), 10);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(filled.row(3)[x * 3], 15 + x);
    // Whole on 80 × 80: doubled, each pixel twice.
    const Bitmap whole = FitPicture(picture, Screen(80, 80, 4), FitOptions{ScaleMethod::nearest, FitMode::whole});
    ASSERT_EQ(whole.width(), 80);
    ASSERT_EQ(whole.height(), 20);
    for (int x = 0; x < 80; ++x) EXPECT_EQ(whole.row(5)[x * 3], x / 2);
    EXPECT_EQ(whole.row(5)[1], 2);
}

// A fitted picture fitted again to the same screen with the same choice comes
// back unchanged: the command line loads pictures already fitted and hands
// them to the session, which fits what it is given.
TEST(FitPicture, FittingAFittedPictureAgainChangesNothing) {
    const DeviceInfo screens[] = {Screen(300, 400, 4), Screen(7, 5, 2), Screen(600, 800, 4)};
    const int sizes[][2] = {{1200, 900}, {900, 1200}, {301, 401}, {299, 399}, {100, 50}, {300, 400}, {3, 2000}};
    for (const DeviceInfo& screen : screens) {
        for (const auto& size : sizes) {
            Bitmap picture(size[0], size[1]);
            for (int y = 0; y < size[1]; ++y) {
                for (int i = 0; i < size[0] * 3; ++i) picture.row(y)[i] = static_cast<std::uint8_t>(i * 7 + y * 13);
            }
            const Bitmap classic = FitPicture(picture, screen);
            EXPECT_TRUE(FitPicture(classic, screen) == classic) << size[0] << "x" << size[1];
            for (const ScaleMethod scale : {ScaleMethod::nearest, ScaleMethod::smooth}) {
                for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
                    const FitOptions options{scale, mode};
                    const Bitmap fitted = FitPicture(picture, screen, options);
                    EXPECT_TRUE(FitPicture(fitted, screen, options) == fitted)
                        << size[0] << "x" << size[1] << " onto " << screen.width << "x" << screen.height << " mode "
                        << static_cast<int>(mode) << " scale " << static_cast<int>(scale);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tavolet
