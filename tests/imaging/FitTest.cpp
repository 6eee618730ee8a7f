#include "imaging/Fit.h"

#include "imaging/TestScreens.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

// Each pixel spells its own coordinates: blue and green the low bytes of x and
// y, red their high nibbles.
Bitmap CoordinatePicture(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x & 0xFF);
            p[1] = static_cast<std::uint8_t>(y & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x >> 8) & 0xF) | (((y >> 8) & 0xF) << 4));
        }
    }
    return b;
}

struct Source {
    int x, y;
};

Source SourceOf(const Bitmap& fitted, int x, int y) {
    const std::uint8_t* p = fitted.row(y) + x * 3;
    return Source{p[0] | ((p[2] & 0xF) << 8), p[1] | ((p[2] >> 4) << 8)};
}

struct FitExample {
    int srcW, srcH;
    int fitW, fitH;
    int scaleNum, scaleDen;  // source of (x, y) is (x × num / den, y × num / den)
    Placement place;
};

TEST(FitPicture, ExamplesOnA300By400Screen) {
    const DeviceInfo screen = Screen(300, 400);
    const FitExample examples[] = {
        {100, 50, 100, 50, 1, 1, {100, 175}}, {200, 500, 200, 400, 1, 1, {50, 0}},
        {1200, 900, 300, 225, 4, 1, {0, 87}}, {1000, 2000, 300, 400, 1000, 300, {0, 0}},
        {7, 3, 7, 3, 1, 1, {146, 198}},
    };
    for (const auto& e : examples) {
        const FitSize size = FittedSize(e.srcW, e.srcH, screen);
        EXPECT_EQ(size.width, e.fitW) << e.srcW << " x " << e.srcH;
        EXPECT_EQ(size.height, e.fitH) << e.srcW << " x " << e.srcH;
        EXPECT_EQ(CenteredPlacement(size.width, size.height, screen), e.place) << e.srcW << " x " << e.srcH;

        const Bitmap fitted = FitPicture(CoordinatePicture(e.srcW, e.srcH), screen);
        ASSERT_EQ(fitted.width(), e.fitW);
        ASSERT_EQ(fitted.height(), e.fitH);
        int deepestRow = 0;
        for (int y = 0; y < e.fitH; ++y) {
            for (int x = 0; x < e.fitW; ++x) {
                const Source s = SourceOf(fitted, x, y);
                ASSERT_EQ(s.x, x * e.scaleNum / e.scaleDen) << x << "," << y;
                ASSERT_EQ(s.y, y * e.scaleNum / e.scaleDen) << x << "," << y;
                deepestRow = std::max(deepestRow, s.y);
            }
        }
        if (e.srcW == 1000) {
            EXPECT_EQ(deepestRow, 1330);
        }
        if (e.srcW == 200) {
            EXPECT_EQ(deepestRow, 399);
        }
    }
}

TEST(FitPicture, FiveWideScreenSamplesColumns01245) {
    const DeviceInfo screen = Screen(5, 400);
    const Bitmap fitted = FitPicture(CoordinatePicture(7, 3), screen);
    ASSERT_EQ(fitted.width(), 5);
    ASSERT_EQ(fitted.height(), 2);
    const int columns[] = {0, 1, 2, 4, 5};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(SourceOf(fitted, x, y).x, columns[x]);
            EXPECT_EQ(SourceOf(fitted, x, y).y, y);
        }
    }
}

TEST(FittedSize, EdgesOfScaling) {
    const DeviceInfo screen = Screen(300, 400);
    const struct {
        int srcW, srcH, fitW, fitH;
    } cases[] = {
        {300, 10, 300, 10},     // exactly as wide: not scaled
        {301, 10, 300, 9},      // one column wider: scaled
        {100, 1000, 100, 400},  // narrower but taller: cut only
        {3000, 5, 300, 0},      // flat: height truncates to 0
        {0, 50, 0, 0},          // no width: nothing to sample
        {50, 0, 50, 0},
        {-7, -3, 0, 0},
        {5000, 10'000'000, 300, 400},  // 300 × 10^7 needs 64 bits
        {INT_MAX, INT_MAX, 300, 300},
        {INT_MAX, 1, 300, 0},
    };
    for (const auto& c : cases) {
        const FitSize size = FittedSize(c.srcW, c.srcH, screen);
        EXPECT_EQ(size.width, c.fitW) << c.srcW << " x " << c.srcH;
        EXPECT_EQ(size.height, c.fitH) << c.srcW << " x " << c.srcH;
    }
}

TEST(FittedSize, ScreensWithoutArea) {
    const struct {
        int screenW, screenH, fitW, fitH;
    } cases[] = {
        {0, 400, 0, 0}, {-5, 400, 0, 0}, {300, 0, 7, 0}, {300, -1, 7, 0}, {INT_MIN, INT_MIN, 0, 0},
    };
    for (const auto& c : cases) {
        const FitSize size = FittedSize(7, 3, Screen(c.screenW, c.screenH));
        EXPECT_EQ(size.width, c.fitW) << c.screenW << " x " << c.screenH;
        EXPECT_EQ(size.height, c.fitH) << c.screenW << " x " << c.screenH;
        EXPECT_TRUE(FitPicture(CoordinatePicture(7, 3), Screen(c.screenW, c.screenH)).empty());
    }
}

TEST(FitPicture, FlatOrEmptyPicturesGiveAnEmptyBitmap) {
    EXPECT_TRUE(FitPicture(CoordinatePicture(3000, 5), Screen(300, 400)).empty());
    EXPECT_TRUE(FitPicture(Bitmap(), Screen(300, 400)).empty());
}

TEST(FitSourceIndex, ScalesAndLimits) {
    EXPECT_EQ(FitSourceIndex(4, 1000, 300, 2000), 13);
    EXPECT_EQ(FitSourceIndex(299, 1000, 300, 1000), 996);
    EXPECT_EQ(FitSourceIndex(10, 10, 3, 5), 4);  // limited to srcLimit - 1
    EXPECT_EQ(FitSourceIndex(INT_MAX, INT_MAX, 1, INT_MAX), INT_MAX - 1);
    EXPECT_EQ(FitSourceIndex(-3, 10, 5, 10), 0);
    EXPECT_EQ(FitSourceIndex(3, 10, 0, 10), 0);
    EXPECT_EQ(FitSourceIndex(3, 10, 5, 0), 0);
}

TEST(CenteredPlacement, NeverOverflows) {
    EXPECT_EQ(CenteredPlacement(INT_MAX, INT_MAX, Screen(INT_MIN, INT_MIN)), (Placement{INT_MIN + 1, INT_MIN + 1}));
    EXPECT_EQ(CenteredPlacement(0, 0, Screen(INT_MAX, INT_MAX)), (Placement{INT_MAX / 2, INT_MAX / 2}));
}

TEST(ClampPlacement, EdgesInTheirOrder) {
    const DeviceInfo screen = Screen(300, 400);
    const struct {
        Placement wanted;
        int w, h;
        Placement result;
    } cases[] = {
        {{-5, 10}, 100, 50, {0, 10}},          {{10, -5}, 100, 50, {10, 0}},
        {{250, 10}, 100, 50, {200, 10}},       {{10, 380}, 100, 50, {10, 350}},
        {{-5, -5}, 100, 50, {0, 0}},           {{500, 500}, 100, 50, {200, 350}},
        {{120, 130}, 100, 50, {120, 130}},     {{37, -20}, 300, 400, {0, 0}},  // as large as the screen: cannot move
        {{0, 0}, 310, 410, {-10, -10}},                                        // larger: the far edges win
        {{-50, 50}, 310, 410, {-10, -10}},     {{INT_MAX, INT_MAX}, 100, 50, {200, 350}},
        {{INT_MIN, INT_MIN}, 100, 50, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampPlacement(c.wanted, c.w, c.h, screen), c.result) << c.wanted.left << "," << c.wanted.top;
    }
    EXPECT_EQ(ClampPlacement({0, 0}, INT_MAX, INT_MAX, Screen(INT_MIN, INT_MIN)), (Placement{INT_MIN, INT_MIN}));
}

// The width fit's cost, said when more than a tenth of the picture is cut
// off or less than a tenth of the screen is covered.
TEST(WidthFitLossFor, SaysWhenTheCutOrTheSizeIsWorthAWord) {
    using Kind = WidthFitLoss::Kind;
    const DeviceInfo sixInch = Screen(600, 800);
    const struct {
        const char* name;
        int srcW, srcH;
        DeviceInfo screen;
        WidthFitLoss loss;
    } cases[] = {
        // 2532 × 600 / 1170 = 1298 rows on the screen, 498 of them cut.
        {"phone screenshot", 1170, 2532, sixInch, {Kind::cut, 38, {600, 800}}},
        {"panorama", 30000, 200, sixInch, {Kind::small, 0, {600, 4}}},
        {"photo", 4000, 3000, sixInch, {Kind::none, 0, {600, 450}}},
        {"portrait photo, 6 % cut", 3000, 4250, sixInch, {Kind::none, 0, {600, 800}}},
        {"never enlarged", 100, 100, sixInch, {Kind::small, 0, {100, 100}}},
        {"just the screen", 600, 800, sixInch, {Kind::none, 0, {600, 800}}},
        // A tenth is no more than a tenth.
        {"a tenth cut", 600, 1000, Screen(600, 900), {Kind::none, 0, {600, 900}}},
        {"just over a tenth cut", 600, 1001, Screen(600, 900), {Kind::cut, 10, {600, 900}}},
        {"a tenth covered", 600, 80, sixInch, {Kind::none, 0, {600, 80}}},
        {"just under a tenth covered", 600, 79, sixInch, {Kind::small, 0, {600, 79}}},
        {"narrow and cut: the cut", 50, 5000, sixInch, {Kind::cut, 84, {50, 800}}},
        {"a line that fits to no row", 30000, 1, sixInch, {Kind::small, 0, {600, 0}}},
        {"largest sizes", INT_MAX, INT_MAX, Screen(INT_MAX, 1), {Kind::cut, 99, {INT_MAX, 1}}},
        {"no picture", 0, 0, sixInch, {}},
        {"no screen", 600, 800, Screen(0, 800), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(WidthFitLossFor(c.srcW, c.srcH, c.screen), c.loss) << c.name;
}

}  // namespace
}  // namespace tavolet
