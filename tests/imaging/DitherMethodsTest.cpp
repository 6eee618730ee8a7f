// The dithering methods: their table, what every one of them does to flat
// fields at every depth, the rows the error may reach, serpentine rows, the
// ordered screens.

#include "imaging/DitherMethods.h"

#include "imaging/Render.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestScreens.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

constexpr int kDepths[] = {1, 2, 3, 4, 8};

Bitmap Flat(int width, int height, std::uint8_t gray) {
    Bitmap b(width, height);
    std::fill(b.data(), b.data() + b.rowBytes() * static_cast<std::size_t>(b.height()), gray);
    return b;
}

Bitmap GrayRows(int width, const std::vector<std::vector<int>>& rows) {
    Bitmap b(width, static_cast<int>(rows.size()));
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            std::fill(b.row(y) + 3 * x, b.row(y) + 3 * x + 3,
                      static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
        }
    }
    return b;
}

RenderSettings Dithered(DitherMethod method, Tone tone, bool serpentine = false) {
    RenderSettings settings;
    settings.dither = true;
    settings.method = method;
    settings.tone = tone;
    settings.serpentine = serpentine;
    return settings;
}

std::vector<int> ShownRow(const Bitmap& preview, int y) {
    std::vector<int> grays;
    for (int x = 0; x < preview.width(); ++x) grays.push_back(preview.row(y)[3 * x]);
    return grays;
}

double MeanLight(const Bitmap& preview) {
    double sum = 0;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) sum += SrgbToLinear(preview.row(y)[3 * x]);
    }
    return sum / (static_cast<double>(preview.width()) * preview.height());
}

struct KernelRow {
    DitherMethod method;
    int divisor;
    int passedOn;  // of divisor
};

TEST(DitherMethods, KernelsWeightsAndDivisors) {
    // Atkinson passes on three quarters by design; every other kernel the whole error.
    const KernelRow table[] = {
        {DitherMethod::floydSteinberg, 16, 16}, {DitherMethod::atkinson, 8, 6},   {DitherMethod::jarvis, 48, 48},
        {DitherMethod::stucki, 42, 42},         {DitherMethod::burkes, 32, 32},   {DitherMethod::sierra, 32, 32},
        {DitherMethod::sierra2, 16, 16},        {DitherMethod::sierraLite, 4, 4},
    };
    for (const KernelRow& row : table) {
        const DitherMethodInfo& info = InfoOf(row.method);
        ASSERT_EQ(info.kind, DitherKind::errorDiffusion) << info.name;
        EXPECT_EQ(info.kernel.divisor, row.divisor) << info.name;
        int sum = 0;
        for (const DiffusionTap& tap : info.kernel.taps) {
            sum += tap.weight;
            EXPECT_GT(tap.weight, 0) << info.name;
            // Only pixels not yet done: ahead on this row, or on a later one.
            EXPECT_TRUE(tap.dy > 0 || tap.dx > 0) << info.name;
            EXPECT_LE(std::abs(tap.dx), 2) << info.name;
            EXPECT_LE(tap.dy, 2) << info.name;
        }
        EXPECT_EQ(sum, row.passedOn) << info.name;
    }
}

TEST(DitherMethods, NamesBothWays) {
    const std::vector<std::string> names = {"floyd-steinberg", "atkinson", "jarvis",   "stucki",
                                            "burkes",          "sierra",   "sierra-2", "sierra-lite",
                                            "bayer-2",         "bayer-4",  "bayer-8",  "blue-noise"};
    ASSERT_EQ(DitherMethods().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const DitherMethodInfo& info = DitherMethods()[i];
        EXPECT_EQ(info.name, names[i]);
        EXPECT_EQ(DitherMethodNamed(names[i]), info.method);
        EXPECT_STREQ(DitherMethodName(info.method), names[i].c_str());
        EXPECT_EQ(info.kind == DitherKind::ordered, ScreenOf(info.method) != nullptr) << names[i];
    }
    EXPECT_EQ(DitherMethods().front().method, RenderSettings{}.method);
    EXPECT_FALSE(DitherMethodNamed("Floyd-Steinberg"));
    EXPECT_FALSE(DitherMethodNamed(""));
    EXPECT_EQ(DitherMethodList(),
              "floyd-steinberg, atkinson, jarvis, stucki, burkes, sierra, sierra-2, "
              "sierra-lite, bayer-2, bayer-4, bayer-8, blue-noise");
}

// Except in the classic tone's error diffusion at one bit: there white
// leaves an error of 255 − 256, and its shares rounded down make dots of
// black in a white field, as they always have (the default output keeps them).
TEST(DitherMethods, FlatBlackAndWhiteStayPure) {
    for (const DitherMethodInfo& info : DitherMethods()) {
        for (const Tone tone : {Tone::classic, Tone::accurate}) {
            for (const bool serpentine : {false, true}) {
                for (const int bpp : kDepths) {
                    const int white = PreviewGray((1 << bpp) - 1, bpp);
                    const bool todaysDots =
                        tone == Tone::classic && bpp == 1 && info.kind == DitherKind::errorDiffusion;
                    for (const auto& [gray, shown] : {std::pair{0, 0}, {255, white}}) {
                        Bitmap preview;
                        const Bitmap source = Flat(70, 70, static_cast<std::uint8_t>(gray));
                        RenderLogo(Dithered(info.method, tone, serpentine), &source, preview, {}, Screen(70, 70, bpp));
                        int pure = 0;
                        for (int y = 0; y < 70; ++y) {
                            const std::vector<int> row = ShownRow(preview, y);
                            pure += static_cast<int>(std::count(row.begin(), row.end(), shown));
                        }
                        if (todaysDots && gray == 255) continue;
                        EXPECT_EQ(pure, 70 * 70) << info.name << " " << bpp << " bpp, gray " << gray;
                    }
                }
            }
        }
    }
}

// The light of a flat gray, averaged over the field, stays within one level
// step of the picture's; the methods that pass on the whole error (and the
// blue-noise screen, with its 4096 thresholds) come much closer.
TEST(DitherMethods, FlatGraysKeepTheirLightWithTheAccurateTone) {
    for (const DitherMethodInfo& info : DitherMethods()) {
        const bool close = info.method != DitherMethod::atkinson &&
                           (info.kind == DitherKind::errorDiffusion || info.method == DitherMethod::blueNoise);
        for (const int bpp : {1, 2, 3, 4}) {
            const int size = 128;
            const int top = (1 << bpp) - 1;
            for (int gray = 5; gray < 255; gray += 10) {
                Bitmap preview;
                const Bitmap source = Flat(size, size, static_cast<std::uint8_t>(gray));
                RenderLogo(Dithered(info.method, Tone::accurate), &source, preview, {}, Screen(size, size, bpp));
                int below = 0;
                while (below < top && PreviewGray(below + 1, bpp) <= gray) ++below;
                const double wanted = SrgbToLinear(static_cast<std::uint8_t>(std::min(gray, PreviewGray(top, bpp))));
                const double step = below == top
                                        ? 0.0
                                        : SrgbToLinear(static_cast<std::uint8_t>(PreviewGray(below + 1, bpp))) -
                                              SrgbToLinear(static_cast<std::uint8_t>(PreviewGray(below, bpp)));
                const double tolerance = close ? std::max(0.03 * step, 0.002) : step;
                EXPECT_NEAR(MeanLight(preview), wanted, tolerance) << info.name << " " << bpp << " bpp, gray " << gray;
            }
        }
    }
}

// A plain pass for the classic tone: the error of each pixel is value −
// level × step, each share rounded down, given only to cells inside the
// picture; serpentine rows run right to left with the kernel mirrored.
std::vector<int> PlainDiffusion(const KernelView& kernel, bool serpentine, const Bitmap& source, int bpp) {
    const int w = source.width();
    const int h = source.height();
    const int step = 256 / ((1 << bpp) - 1);
    std::vector<int> cells(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> shown(cells.size(), 0);
    for (int y = 0; y < h; ++y) {
        const bool backwards = serpentine && y % 2 == 1;
        for (int n = 0; n < w; ++n) {
            const int x = backwards ? w - 1 - n : n;
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            const int value = std::clamp(source.row(y)[3 * x] + cells[at], 0, 255);
            const int level = QuantizeLevel(value, bpp);
            shown[at] = PreviewGray(level, bpp);
            const int error = value - level * step;
            for (const DiffusionTap& tap : kernel.taps) {
                const int tx = x + (backwards ? -tap.dx : tap.dx);
                const int ty = y + tap.dy;
                if (tx < 0 || tx >= w || ty >= h) continue;
                const int share =
                    static_cast<int>(std::floor(static_cast<double>(error) * tap.weight / kernel.divisor));
                cells[static_cast<std::size_t>(ty) * w + tx] += share;
            }
        }
    }
    return shown;
}

// No share wraps from a row's end to the next row's start, nor past either
// edge: every kernel, both scans, narrow pictures included.
TEST(DitherMethods, ErrorStaysOnItsRowAndInsideThePicture) {
    std::mt19937 random(7);
    for (const DitherMethodInfo& info : DitherMethods()) {
        if (info.kind != DitherKind::errorDiffusion) continue;
        for (const bool serpentine : {false, true}) {
            for (const auto& [w, h, bpp] :
                 {std::tuple{1, 5, 1}, {2, 4, 1}, {3, 6, 2}, {5, 5, 1}, {17, 9, 2}, {40, 7, 4}}) {
                Bitmap source(w, h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        std::fill(source.row(y) + 3 * x, source.row(y) + 3 * x + 3,
                                  static_cast<std::uint8_t>(random() % 256));
                    }
                }
                Bitmap preview;
                RenderLogo(Dithered(info.method, Tone::classic, serpentine), &source, preview, {}, Screen(w, h, bpp));
                const std::vector<int> expected = PlainDiffusion(info.kernel, serpentine, source, bpp);
                std::vector<int> shown;
                for (int y = 0; y < h; ++y) {
                    const std::vector<int> row = ShownRow(preview, y);
                    shown.insert(shown.end(), row.begin(), row.end());
                }
                EXPECT_EQ(shown, expected) << info.name << " serpentine " << serpentine << " " << w << "x" << h;
            }
        }
    }
}

// Below a black row, which leaves no error, a serpentine second row is the
// mirror of the same row run on its own from the other side.
TEST(DitherMethods, SerpentineRowsAlternate) {
    const int width = 24;
    // A ramp with one dark column: no pattern of it is its own mirror.
    std::vector<int> row;
    for (int x = 0; x < width; ++x) row.push_back(x == 5 ? 0 : 40 + 9 * x);
    std::vector<int> mirrored(row.rbegin(), row.rend());
    for (const Tone tone : {Tone::classic, Tone::accurate}) {
        for (const DitherMethodInfo& info : DitherMethods()) {
            if (info.kind != DitherKind::errorDiffusion) continue;
            const auto render = [&](const std::vector<std::vector<int>>& rows, bool serpentine) {
                Bitmap preview;
                const Bitmap source = GrayRows(width, rows);
                RenderLogo(Dithered(info.method, tone, serpentine), &source, preview, {},
                           Screen(width, static_cast<int>(rows.size()), 1));
                return preview;
            };
            const std::vector<int> black(width, 0);
            const std::vector<int> alone = ShownRow(render({mirrored}, false), 0);
            const std::vector<int> alternating = ShownRow(render({black, row}, true), 1);
            EXPECT_EQ(alternating, std::vector<int>(alone.rbegin(), alone.rend())) << info.name;
            EXPECT_NE(render({row, row, row, row}, true), render({row, row, row, row}, false)) << info.name;
            // The third row runs left to right again.
            EXPECT_EQ(ShownRow(render({black, black, row}, true), 2), ShownRow(render({row}, false), 0)) << info.name;
        }
    }
}

TEST(DitherMethods, OrderedMethodsPickOneOfTheTwoLevelsAroundEachValue) {
    for (const DitherMethodInfo& info : DitherMethods()) {
        if (info.kind != DitherKind::ordered) continue;
        for (const Tone tone : {Tone::classic, Tone::accurate}) {
            for (const int bpp : kDepths) {
                Bitmap source(256, 16);
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 256; ++x) std::fill(source.row(y) + 3 * x, source.row(y) + 3 * x + 3, x);
                }
                Bitmap preview;
                RenderLogo(Dithered(info.method, tone), &source, preview, {}, Screen(256, 16, bpp));
                const int top = (1 << bpp) - 1;
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 256; ++x) {
                        int below = 0;
                        while (below < top && PreviewGray(below + 1, bpp) <= x) ++below;
                        const int shown = preview.row(y)[3 * x];
                        EXPECT_TRUE(shown == PreviewGray(below, bpp) ||
                                    (below < top && shown == PreviewGray(below + 1, bpp)))
                            << info.name << " " << bpp << " bpp, value " << x;
                    }
                }
            }
        }
    }
}

TEST(ThresholdScreens, BayerMatrices) {
    EXPECT_EQ(BayerScreen(2).ranks, (std::vector<std::uint16_t>{0, 2, 3, 1}));
    EXPECT_EQ(BayerScreen(4).ranks, (std::vector<std::uint16_t>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
}

// The power of a screen's spectrum at low frequencies (up to an eighth of
// the sampling rate, the mean left out), relative to its total.
double LowFrequencyShare(const ThresholdScreen& screen) {
    const int n = screen.side;
    double mean = 0;
    for (const std::uint16_t r : screen.ranks) mean += r;
    mean /= static_cast<double>(screen.ranks.size());
    double low = 0;
    double total = 0;
    for (const std::uint16_t r : screen.ranks) total += (r - mean) * (r - mean);
    total *= n * n;  // Parseval
    const int reach = n / 8;
    for (int v = -reach; v <= reach; ++v) {
        for (int u = -reach; u <= reach; ++u) {
            if ((u == 0 && v == 0) || u * u + v * v > reach * reach) continue;
            std::complex<double> sum;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    const double angle = -2 * std::numbers::pi * (u * x + v * y) / n;
                    sum += (screen.rank(x, y) - mean) * std::polar(1.0, angle);
                }
            }
            low += std::norm(sum);
        }
    }
    return low / total;
}

TEST(ThresholdScreens, BlueNoiseHoldsEachThresholdOnceAndLittleLowFrequency) {
    const ThresholdScreen& screen = BlueNoiseScreen();
    ASSERT_GE(screen.side, 64);
    ASSERT_EQ(screen.ranks.size(), static_cast<std::size_t>(screen.side) * screen.side);
    const std::set<std::uint16_t> distinct(screen.ranks.begin(), screen.ranks.end());
    EXPECT_EQ(distinct.size(), screen.ranks.size());
    EXPECT_EQ(*distinct.rbegin(), screen.ranks.size() - 1);

    ThresholdScreen white = screen;
    std::mt19937 random(11);
    std::shuffle(white.ranks.begin(), white.ranks.end(), random);
    const double blue = LowFrequencyShare(screen);
    const double noise = LowFrequencyShare(white);
    EXPECT_LT(blue, noise / 10) << "blue " << blue << ", white " << noise;
    // The same screen on every system: its ranks' digest (FNV-1a) pinned.
    std::uint32_t digest = 2166136261u;
    for (const std::uint16_t r : screen.ranks) {
        for (const int shift : {0, 8}) digest = (digest ^ ((r >> shift) & 0xFFu)) * 16777619u;
    }
    EXPECT_EQ(digest, 1575543505u);
}

}  // namespace
}  // namespace tavolet
