// The smooth fit on small cases worked out by hand: area averages and
// bilinear steps in linear light, flat pictures that stay flat.

#include "imaging/SmoothScale.h"

#include "imaging/TestScreens.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

// sRGB written out once more, independently of the tables under test.
double Linear(int byte) {
    const double e = byte / 255.0;
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}
int Encoded(double linear) {
    const double e = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(e * 255));
}

Bitmap Gray(int width, int height, const std::vector<int>& values) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::fill(b.row(y) + x * 3, b.row(y) + x * 3 + 3, values[static_cast<std::size_t>(y * width + x)]);
        }
    }
    return b;
}

std::vector<int> Blues(const Bitmap& b) {
    std::vector<int> out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) out.push_back(b.row(y)[x * 3]);
    }
    return out;
}

const FitOptions kSmoothWidth{ScaleMethod::smooth, FitMode::width};
const FitOptions kSmoothWhole{ScaleMethod::smooth, FitMode::whole};

TEST(Srgb, EveryByteComesBackAndEncodingRoundsInEncodedTerms) {
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(LinearToSrgb(SrgbToLinear(static_cast<std::uint8_t>(v))), v);
        EXPECT_NEAR(SrgbToLinear(static_cast<std::uint8_t>(v)), Linear(v), 1e-6);
    }
    for (double l = 0; l <= 1.0; l += 1.0 / 997) EXPECT_EQ(LinearToSrgb(static_cast<float>(l)), Encoded(l)) << l;
    EXPECT_EQ(LinearToSrgb(-0.5f), 0);
    EXPECT_EQ(LinearToSrgb(7.0f), 255);
}

TEST(SmoothFit, TwoToOneAveragesEachBlockInLinearLight) {
    // 4 × 2 onto a screen 2 wide: each 2 × 2 block becomes one pixel.
    const Bitmap picture = Gray(4, 2, {0, 255, 10, 20, 255, 0, 30, 40});
    const Bitmap fitted = FitPicture(picture, Screen(2, 10, 4), kSmoothWidth);
    ASSERT_EQ(fitted.width(), 2);
    ASSERT_EQ(fitted.height(), 1);
    // Black and white half and half: linear 0.5, encoded 187.5… → 188, not
    // the 128 of averaging the bytes.
    EXPECT_EQ(Blues(fitted)[0], 188);
    EXPECT_EQ(Blues(fitted)[1], Encoded((Linear(10) + Linear(20) + Linear(30) + Linear(40)) / 4));
    // Each channel on its own.
    Bitmap colour(2, 2);
    const std::uint8_t bytes[2][6] = {{255, 0, 0, 0, 0, 255}, {0, 255, 0, 0, 0, 0}};
    for (int y = 0; y < 2; ++y) std::copy(bytes[y], bytes[y] + 6, colour.row(y));
    const Bitmap one = FitPicture(colour, Screen(1, 10, 4), kSmoothWidth);
    ASSERT_EQ(one.width(), 1);
    EXPECT_EQ(one.row(0)[0], Encoded(0.25));  // blue
    EXPECT_EQ(one.row(0)[1], Encoded(0.25));  // green
    EXPECT_EQ(one.row(0)[2], Encoded(0.25));  // red
}

TEST(SmoothFit, ThreeToTwoWeighsTheSharedPixelByHalves) {
    // Fitted pixel 0 covers source [0, 1.5): weights 2/3 and 1/3.
    const Bitmap picture = Gray(3, 3, {0, 255, 100, 0, 255, 100, 0, 255, 100});
    const Bitmap fitted = FitPicture(picture, Screen(2, 10, 4), kSmoothWidth);
    ASSERT_EQ(fitted.width(), 2);
    ASSERT_EQ(fitted.height(), 2);
    EXPECT_EQ(Blues(fitted)[0], Encoded(2.0 / 3 * Linear(0) + 1.0 / 3 * Linear(255)));
    EXPECT_EQ(Blues(fitted)[1], Encoded(1.0 / 3 * Linear(255) + 2.0 / 3 * Linear(100)));
    EXPECT_EQ(Blues(fitted)[2], Blues(fitted)[0]);
}

TEST(SmoothFit, FlatPicturesStayFlatToTheLastBit) {
    struct Case {
        int srcW, srcH, screenW, screenH;
        FitMode mode;
    };
    const Case cases[] = {
        {7, 5, 3, 10, FitMode::width},      {1000, 999, 77, 91, FitMode::width}, {640, 480, 600, 800, FitMode::whole},
        {13, 17, 600, 800, FitMode::whole}, {50, 9, 31, 40, FitMode::fill},      {9, 50, 31, 40, FitMode::fill},
    };
    for (const Case& c : cases) {
        for (const int v : {0, 1, 2, 17, 128, 200, 254, 255}) {
            Bitmap picture(c.srcW, c.srcH);
            for (int y = 0; y < c.srcH; ++y) {
                for (int x = 0; x < c.srcW; ++x) {
                    std::uint8_t* p = picture.row(y) + x * 3;
                    p[0] = static_cast<std::uint8_t>(v);
                    p[1] = static_cast<std::uint8_t>(255 - v);
                    p[2] = static_cast<std::uint8_t>(v / 2);
                }
            }
            const Bitmap fitted =
                FitPicture(picture, Screen(c.screenW, c.screenH, 4), FitOptions{ScaleMethod::smooth, c.mode});
            ASSERT_FALSE(fitted.empty());
            for (int y = 0; y < fitted.height(); ++y) {
                for (int x = 0; x < fitted.width(); ++x) {
                    const std::uint8_t* p = fitted.row(y) + x * 3;
                    ASSERT_EQ(p[0], v) << c.srcW << "x" << c.srcH << " at " << x << "," << y;
                    ASSERT_EQ(p[1], 255 - v);
                    ASSERT_EQ(p[2], v / 2);
                }
            }
        }
    }
}

TEST(SmoothFit, OneRowAndOneColumnPictures) {
    // 6 × 1 onto a screen 3 wide (whole): pairs averaged.
    const Bitmap row = FitPicture(Gray(6, 1, {0, 255, 50, 50, 255, 255}), Screen(3, 10, 4), kSmoothWhole);
    ASSERT_EQ(row.width(), 3);
    ASSERT_EQ(row.height(), 1);
    EXPECT_EQ(Blues(row), (std::vector<int>{188, 50, 255}));
    // 1 × 6 onto a screen 10 × 3: the same down the column.
    const Bitmap column = FitPicture(Gray(1, 6, {0, 255, 50, 50, 255, 255}), Screen(10, 3, 4), kSmoothWhole);
    ASSERT_EQ(column.width(), 1);
    ASSERT_EQ(column.height(), 3);
    EXPECT_EQ(Blues(column), (std::vector<int>{188, 50, 255}));
    // Width mode takes a 1-pixel picture as it is.
    EXPECT_EQ(Blues(FitPicture(Gray(1, 1, {77}), Screen(10, 3, 4), kSmoothWidth)), std::vector<int>{77});
}

TEST(SmoothFit, EnlargingIsBilinearInLinearLight) {
    // 2 × 1 (black, white) onto 4 wide: pixel centres at −¼, ¼, ¾, 1¼ of
    // the source; the outer ones take the edge pixel.
    const Bitmap fitted = FitPicture(Gray(2, 1, {0, 255}), Screen(4, 10, 4), kSmoothWhole);
    ASSERT_EQ(fitted.width(), 4);
    ASSERT_EQ(fitted.height(), 2);
    const std::vector<int> expected{0, Encoded(0.25), Encoded(0.75), 255};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(fitted.row(y)[x * 3], expected[static_cast<std::size_t>(x)]) << x;
    }
}

TEST(SmoothFit, UnscaledPictureIsCopied) {
    Bitmap picture(5, 9);
    for (int y = 0; y < 9; ++y) {
        for (int i = 0; i < 15; ++i) picture.row(y)[i] = static_cast<std::uint8_t>(y * 29 + i * 17);
    }
    // Narrower than the screen, cut at the bottom.
    const Bitmap fitted = FitPicture(picture, Screen(8, 6, 4), kSmoothWidth);
    EXPECT_TRUE(fitted == FitPicture(picture, Screen(8, 6, 4)));
}

TEST(SmoothScaler, SkipsTheRowsNoFittedRowNeeds) {
    // Fill cuts rows off at the top and the bottom: only the middle ones are read.
    const FitGeometry g = FitGeometryFor(10, 40, Screen(10, 10, 4), FitMode::fill);
    const SmoothScaler scaler(10, 40, g);
    EXPECT_EQ(scaler.firstRow(), 15);
    EXPECT_EQ(scaler.endRow(), 25);
}

// Bands made by separate scalers, each fed only the rows it asks for, put
// together the same bytes as one scaler making every row: reducing by a
// non-integer factor (bands share source rows), enlarging, and bands of one
// row and of none.
TEST(SmoothScaler, BandsGiveTheSameRowsAsOneScaler) {
    struct Case {
        int srcW, srcH, screenW, screenH;
        FitMode mode;
        std::vector<int> cuts;  // band edges inside the fitted height
    };
    const Case cases[] = {
        {97, 131, 40, 60, FitMode::width, {1, 23, 24, 24, 50}},
        {30, 20, 77, 90, FitMode::whole, {17, 33}},
        {300, 400, 64, 64, FitMode::fill, {63}},
    };
    for (const Case& c : cases) {
        Bitmap picture(c.srcW, c.srcH);
        for (int y = 0; y < c.srcH; ++y) {
            for (int i = 0; i < c.srcW * 3; ++i)
                picture.row(y)[i] = static_cast<std::uint8_t>((y * 37 + i * 11) ^ (i * y));
        }
        const FitGeometry g = FitGeometryFor(c.srcW, c.srcH, Screen(c.screenW, c.screenH, 4), c.mode);
        const Bitmap whole = SmoothFit(picture, g);
        Bitmap banded(g.size.width, g.size.height);
        std::vector<int> edges = {0};
        edges.insert(edges.end(), c.cuts.begin(), c.cuts.end());
        edges.push_back(g.size.height);
        for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
            SmoothScaler scaler(c.srcW, c.srcH, g);
            scaler.keepFittedRows(edges[b], edges[b + 1]);
            while (!scaler.done()) scaler.addRow(picture.row(scaler.nextRow()), banded);
        }
        EXPECT_TRUE(banded == whole) << c.srcW << "x" << c.srcH << " onto " << c.screenW << "x" << c.screenH;
    }
}

// A picture large enough for two threads is fitted in two bands, to the bytes
// of one scaler.
TEST(SmoothScaler, LargePictureFitsAsInOneBand) {
    const int w = 2600;
    const int h = 1700;
    ASSERT_GE(static_cast<std::int64_t>(w) * h, 4'000'000);
    Bitmap picture(w, h);
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < w * 3; ++i) picture.row(y)[i] = static_cast<std::uint8_t>((y * 37 + i * 11) ^ (i * y));
    }
    const FitGeometry g = FitGeometryFor(w, h, Screen(601, 800, 4), FitMode::width);
    Bitmap one(g.size.width, g.size.height);
    SmoothScaler scaler(w, h, g);
    while (!scaler.done()) scaler.addRow(picture.row(scaler.nextRow()), one);
    EXPECT_TRUE(SmoothFit(picture, g) == one);
}

}  // namespace
}  // namespace tavolet
