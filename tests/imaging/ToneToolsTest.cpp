// The tone tools: auto levels, gamma, sharpening and the negative, each on
// a picture that shows what it does, together, and on the smallest and
// flattest pictures.

#include "imaging/ToneTools.h"

#include "imaging/Render.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

// A picture whose column x is gray columns[x] from top to bottom.
Bitmap Columns(const std::vector<int>& columns, int height = 3) {
    Bitmap b(static_cast<int>(columns.size()), height);
    for (int y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < columns.size(); ++x) {
            std::fill_n(b.row(y) + 3 * x, 3, static_cast<std::uint8_t>(columns[x]));
        }
    }
    return b;
}

// The same picture turned a quarter: its row y is gray rows[y].
Bitmap Rows(const std::vector<int>& rows, int width = 3) {
    Bitmap b(width, static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        std::fill_n(b.row(static_cast<int>(y)), 3 * width, static_cast<std::uint8_t>(rows[y]));
    }
    return b;
}

Bitmap Flat(int width, int height, int gray) {
    return Columns(std::vector<int>(static_cast<std::size_t>(width), gray), height);
}

int GrayAt(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.row(y) + 3 * x;
    return PixelGray(p[0], p[1], p[2]);
}

std::vector<int> RowOf(const Bitmap& b, int y) {
    std::vector<int> grays;
    for (int x = 0; x < b.width(); ++x) grays.push_back(GrayAt(b, x, y));
    return grays;
}

std::vector<int> ColumnOf(const Bitmap& b, int x) {
    std::vector<int> grays;
    for (int y = 0; y < b.height(); ++y) grays.push_back(GrayAt(b, x, y));
    return grays;
}

Bitmap Toned(const ToneTools& tools, const Bitmap& picture) {
    Bitmap out;
    ApplyToneTools(tools, picture, out);
    return out;
}

ToneTools Gamma(double gamma) {
    ToneTools tools;
    tools.gamma = gamma;
    return tools;
}

// Every gray of `b` is `gray`, in all three bytes.
::testing::AssertionResult AllGray(const Bitmap& b, int gray) {
    for (int y = 0; y < b.height(); ++y) {
        for (std::size_t i = 0; i < b.rowBytes(); ++i) {
            if (b.row(y)[i] != gray) {
                return ::testing::AssertionFailure() << "byte " << i << " of row " << y << " is " << int{b.row(y)[i]};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The grays 100 to 150, each four columns wide.
std::vector<int> Ramp100To150() {
    std::vector<int> grays;
    for (int gray = 100; gray <= 150; ++gray) grays.insert(grays.end(), 4, gray);
    return grays;
}

TEST(ToneTools, DefaultsAreNeutralAndComeFirstInTheRender) {
    EXPECT_TRUE(ToneTools{}.Neutral());
    EXPECT_TRUE(RenderSettings{}.toneTools.Neutral());
    ToneTools tools;
    tools.sharpen = 150;
    tools.gamma = 1.6;
    EXPECT_FALSE(tools.Neutral());
    // The render with the tools is the render without them of the toned picture.
    Bitmap picture(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x * 6);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = static_cast<std::uint8_t>((x * y) % 256);
        }
    }
    RenderSettings settings{12, 20, true};
    const DeviceInfo screen = testing::Screen(40, 30, 4);
    const Bitmap toned = Toned(tools, picture);
    Bitmap plain;
    RenderLogo(settings, &toned, plain, {}, screen);
    settings.toneTools = tools;
    Bitmap withTools;
    RenderLogo(settings, &picture, withTools, {}, screen);
    EXPECT_TRUE(withTools == plain);
    // In place too.
    Bitmap self = picture;
    RenderLogo(settings, nullptr, self, {}, screen);
    EXPECT_TRUE(self == plain);
}

TEST(ToneTools, AutoLevelsStretchARampToBlackAndWhite) {
    ToneTools tools;
    tools.autoLevels = true;
    const Bitmap toned = Toned(tools, Columns(Ramp100To150()));
    const std::vector<int> row = RowOf(toned, 1);
    EXPECT_EQ(row.front(), 0);
    EXPECT_EQ(row.back(), 255);
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
    // In linear light: the middle gray keeps its place between the ends in light.
    const double light =
        (DecodeSrgb(125 / 255.0) - DecodeSrgb(100 / 255.0)) / (DecodeSrgb(150 / 255.0) - DecodeSrgb(100 / 255.0));
    EXPECT_EQ(row[25 * 4], std::lround(EncodeSrgb(light) * 255));
}

TEST(ToneTools, AutoLevelsKeepWhitePaperAndLeaveFlatPicturesAlone) {
    ToneTools tools;
    tools.autoLevels = true;
    // A logo on white paper: the paper is the lightest 0.5 % and stays white.
    std::vector<int> paper(200, 255);
    const std::vector<int> ramp = Ramp100To150();
    paper.insert(paper.begin() + 40, ramp.begin(), ramp.end());
    const std::vector<int> row = RowOf(Toned(tools, Columns(paper)), 0);
    EXPECT_EQ(row.front(), 255);
    EXPECT_EQ(row.back(), 255);
    EXPECT_EQ(*std::min_element(row.begin(), row.end()), 0);
    for (const int gray : {0, 1, 128, 254, 255}) {
        SCOPED_TRACE(gray);
        EXPECT_TRUE(AllGray(Toned(tools, Flat(30, 20, gray)), gray));
        EXPECT_TRUE(AllGray(Toned(tools, Flat(1, 1, gray)), gray));
    }
}

TEST(ToneTools, GammaMovesMidGrayAsTheFormulaSays) {
    const Bitmap midGray = Flat(16, 8, 128);
    for (const double gamma : {2.0, 0.5, 4.0, 0.25, 1.35}) {
        SCOPED_TRACE(gamma);
        const long expected = std::lround(255 * std::pow(128 / 255.0, 1 / gamma));
        EXPECT_TRUE(AllGray(Toned(Gamma(gamma), midGray), static_cast<int>(expected)));
    }
    EXPECT_EQ(std::lround(255 * std::pow(128 / 255.0, 1 / 2.0)), 181);  // above 1 lightens
    EXPECT_EQ(std::lround(255 * std::pow(128 / 255.0, 1 / 0.5)), 64);
    // Black and white stay; the grays between lighten (the lightest by less than a level).
    std::vector<int> all;
    for (int gray = 0; gray < 256; ++gray) all.push_back(gray);
    const std::vector<int> lighter = RowOf(Toned(Gamma(2), Columns(all)), 0);
    EXPECT_EQ(lighter.front(), 0);
    EXPECT_EQ(lighter.back(), 255);
    for (int gray = 1; gray < 250; ++gray) EXPECT_GT(lighter[static_cast<std::size_t>(gray)], gray) << gray;
}

// A step from 40 to 220 softened by a Gaussian of sigma one pixel in linear
// light, across 64 pixels.
std::vector<int> SoftEdge() {
    std::vector<int> grays;
    const double low = DecodeSrgb(40 / 255.0);
    const double high = DecodeSrgb(220 / 255.0);
    for (int x = 0; x < 64; ++x) {
        const double share = 0.5 * (1 + std::erf((x - 31.5) / std::sqrt(2.0)));
        grays.push_back(static_cast<int>(std::lround(EncodeSrgb(low + (high - low) * share) * 255)));
    }
    return grays;
}

// The distance over which a rising profile goes from 10 % to 90 % of its
// way, between the points where it crosses them.
double Rise(const std::vector<int>& profile) {
    const double from = profile.front();
    const double to = profile.back();
    const auto crossing = [&](double share) {
        const double level = from + share * (to - from);
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            if (profile[i] <= level && profile[i + 1] > level) {
                return static_cast<double>(i) + (level - profile[i]) / (profile[i + 1] - profile[i]);
            }
        }
        return std::numeric_limits<double>::quiet_NaN();
    };
    return crossing(0.9) - crossing(0.1);
}

TEST(ToneTools, SharpeningSteepensASoftEdgeWithoutRinging) {
    const std::vector<int> edge = SoftEdge();
    ToneTools tools;
    tools.sharpen = 200;
    // Across and down: the same profile either way.
    const std::vector<int> across = RowOf(Toned(tools, Columns(edge, 7)), 3);
    const std::vector<int> down = ColumnOf(Toned(tools, Rows(edge, 7)), 3);
    EXPECT_EQ(across, down);
    EXPECT_LE(Rise(across), 0.7 * Rise(edge)) << Rise(across) << " against " << Rise(edge);
    for (std::size_t x = 0; x < edge.size(); ++x) {
        SCOPED_TRACE(x);
        // Nothing beyond the edge's own grays.
        EXPECT_GE(across[x], 40);
        EXPECT_LE(across[x], 220);
        // Where the edge is flat, within one level.
        const bool flat = x >= 2 && x + 2 < edge.size() && edge[x - 2] == edge[x] && edge[x + 2] == edge[x];
        if (flat) {
            EXPECT_LE(std::abs(across[x] - edge[x]), 1);
        }
    }
    // Each amount steepens more than the one before.
    tools.sharpen = 50;
    const double gentle = Rise(RowOf(Toned(tools, Columns(edge)), 0));
    tools.sharpen = 300;
    const double strong = Rise(RowOf(Toned(tools, Columns(edge)), 0));
    EXPECT_LT(gentle, Rise(edge));
    EXPECT_LT(strong, Rise(across));
    for (const int gray : {0, 37, 128, 255}) {
        SCOPED_TRACE(gray);
        EXPECT_TRUE(AllGray(Toned(tools, Flat(20, 20, gray)), gray));
        EXPECT_TRUE(AllGray(Toned(tools, Flat(1, 1, gray)), gray));
    }
}

TEST(ToneTools, InvertGivesTheNegative) {
    ToneTools tools;
    tools.invert = true;
    std::vector<int> all;
    for (int gray = 0; gray < 256; ++gray) all.push_back(gray);
    const std::vector<int> negative = RowOf(Toned(tools, Columns(all)), 0);
    for (int gray = 0; gray < 256; ++gray) EXPECT_EQ(negative[static_cast<std::size_t>(gray)], 255 - gray);
    // Of a colour's gray, as the render pass takes it.
    Bitmap colour(1, 1);
    colour.row(0)[0] = 10;
    colour.row(0)[1] = 200;
    colour.row(0)[2] = 90;
    EXPECT_TRUE(AllGray(Toned(tools, colour), 255 - PixelGray(10, 200, 90)));
}

ToneTools AllFour(double gamma = 2) {
    ToneTools tools;
    tools.autoLevels = true;
    tools.gamma = gamma;
    tools.sharpen = 300;
    tools.invert = true;
    return tools;
}

TEST(ToneTools, AllFourInTheirOrder) {
    // Flat and single pixels: nothing to stretch or sharpen; gamma, then the negative.
    for (const int gray : {0, 60, 128, 200, 255}) {
        for (const Bitmap& picture : {Flat(1, 1, gray), Flat(25, 9, gray)}) {
            SCOPED_TRACE(::testing::Message() << gray << ", " << picture.width() << " wide");
            const Bitmap toned = Toned(AllFour(), picture);
            const int expected = 255 - static_cast<int>(std::lround(255 * std::pow(gray / 255.0, 0.5)));
            EXPECT_LE(std::abs(GrayAt(toned, 0, 0) - expected), 1);
            EXPECT_TRUE(AllGray(toned, GrayAt(toned, 0, 0)));
        }
    }
    // The ramp stretched to white and black, lightened, sharpened, then turned negative.
    const std::vector<int> row = RowOf(Toned(AllFour(), Columns(Ramp100To150())), 1);
    EXPECT_EQ(row.front(), 255);
    EXPECT_EQ(row.back(), 0);
    EXPECT_TRUE(std::is_sorted(row.rbegin(), row.rend()));
    EXPECT_LT(row[row.size() / 2], 255 - 128);  // lightened before the negative
}

TEST(ToneTools, ValuesOutsideTheRangesCountAsTheirEnds) {
    const Bitmap picture = Columns(SoftEdge(), 5);
    const auto same = [&](ToneTools given, ToneTools meant) { return Toned(given, picture) == Toned(meant, picture); };
    EXPECT_TRUE(same(Gamma(std::nan("")), Gamma(1)));
    EXPECT_TRUE(same(Gamma(0), Gamma(kMinGamma)));
    EXPECT_TRUE(same(Gamma(-3), Gamma(kMinGamma)));
    EXPECT_TRUE(same(Gamma(HUGE_VAL), Gamma(kMaxGamma)));
    ToneTools huge;
    huge.sharpen = std::numeric_limits<int>::max();
    ToneTools most;
    most.sharpen = kMaxSharpen;
    EXPECT_TRUE(same(huge, most));
    ToneTools below;
    below.sharpen = -20;
    EXPECT_TRUE(same(below, ToneTools{}));
    // Nothing at all to do.
    Bitmap empty;
    ApplyToneTools(AllFour(), Bitmap(), empty);
    EXPECT_TRUE(empty.empty());
}

// A large picture is done in two bands at once; in place in one. The same bytes.
TEST(ToneTools, BandsAndInPlaceGiveTheSameBytes) {
    Bitmap picture(1100, 700);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
            p[1] = static_cast<std::uint8_t>(((x / 40) % 2) * 200 + 20);
            p[2] = static_cast<std::uint8_t>(y % 256);
        }
    }
    for (const ToneTools& tools : {AllFour(0.7), Gamma(3)}) {
        const Bitmap apart = Toned(tools, picture);
        Bitmap self = picture;
        ApplyToneTools(tools, self, self);
        EXPECT_TRUE(self == apart);
    }
}

}  // namespace
}  // namespace tavolet
