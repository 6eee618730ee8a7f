#include "imaging/ViewScale.h"

#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

Bitmap Gray(int width, int height, std::uint32_t seed) {
    Bitmap b(width, height);
    std::mt19937 rng(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto g = static_cast<std::uint8_t>(rng() % 2 == 0 ? 0 : 255);
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = p[1] = p[2] = g;
        }
    }
    return b;
}

// The area average by definition: each view pixel covers the square
// [j / s, (j + 1) / s) of reader pixels, measured in 1/(num × den) units.
int ReferenceAverage(const Bitmap& b, ViewScale s, int j, int k) {
    const std::int64_t num = s.num, den = s.den;
    std::int64_t sum = 0;
    for (int y = 0; y < b.height(); ++y) {
        const std::int64_t wy =
            std::max<std::int64_t>(0, std::min((y + 1) * num, (k + 1) * den) - std::max(y * num, k * den));
        if (wy == 0) continue;
        for (int x = 0; x < b.width(); ++x) {
            const std::int64_t wx =
                std::max<std::int64_t>(0, std::min((x + 1) * num, (j + 1) * den) - std::max(x * num, j * den));
            sum += wx * wy * b.row(y)[x * 3];
        }
    }
    const std::int64_t area = den * den;
    return static_cast<int>((sum + area / 2) / area);
}

TEST(ViewScale, Mapping) {
    EXPECT_EQ(ToView(7, {1, 2}), 3);
    EXPECT_EQ(ToView(-1, {1, 2}), -1);
    EXPECT_EQ(ToView(5, {3, 1}), 15);
    EXPECT_EQ(ToReader(15, {3, 1}), 5);
    EXPECT_EQ(ToReader(17, {3, 1}), 5);
    EXPECT_EQ(ToReader(-1, {3, 1}), -1);
    EXPECT_EQ(ToReader(10, {1, 2}), 20);
    EXPECT_EQ(ToView(2147483647, {8, 1}), 17179869176ll);
    EXPECT_EQ(ToReader(4, {2, 3}), 6);
}

TEST(ViewScale, Steps) {
    const std::vector<ViewScale> expected = {{1, 8}, {1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1},
                                             {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}};
    ASSERT_EQ(ZoomSteps().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ZoomSteps()[i], expected[i]);
    EXPECT_EQ(ZoomStepUp({1, 1}), (ViewScale{2, 1}));
    EXPECT_EQ(ZoomStepDown({1, 1}), (ViewScale{2, 3}));
    EXPECT_EQ(ZoomStepUp({8, 1}), (ViewScale{8, 1}));
    EXPECT_EQ(ZoomStepDown({1, 8}), (ViewScale{1, 8}));
    // From a fitted scale between two steps.
    EXPECT_EQ(ZoomStepUp({370, 1024}), (ViewScale{1, 2}));
    EXPECT_EQ(ZoomStepDown({370, 1024}), (ViewScale{1, 3}));
}

TEST(ViewScale, FitShowsTheWholeScreen) {
    const ViewScale s = FitScale(1404, 1872, 624, 668);
    EXPECT_LE(ToView(1404, s), 624);
    EXPECT_LE(ToView(1872, s), 668);
    EXPECT_GT(ToView(1872, s), 660);
    EXPECT_EQ(FitScale(300, 400, 1000, 1000), (ViewScale{1, 1}));  // never above 1
    EXPECT_EQ(FitScale(0, 400, 1000, 1000), (ViewScale{1, 1}));
    EXPECT_EQ(FitScale(2147483647, 2147483647, 600, 600), (ViewScale{1, 1024}));
}

TEST(ViewScale, ReductionIsTheAreaAverage) {
    for (const ViewScale s :
         {ViewScale{1, 2}, ViewScale{1, 3}, ViewScale{2, 3}, ViewScale{1, 8}, ViewScale{7, 19}, ViewScale{300, 1024}}) {
        const Bitmap b = Gray(41, 29, static_cast<std::uint32_t>(s.num * 100 + s.den));
        const int w = static_cast<int>(ToView(b.width(), s));
        const int h = static_cast<int>(ToView(b.height(), s));
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w + 5) * static_cast<std::size_t>(h), 0xAB);
        ReduceScratch scratch;
        ReduceGray(b, s, out.data(), static_cast<std::size_t>(w + 5), scratch);
        for (int k = 0; k < h; ++k) {
            for (int j = 0; j < w; ++j) {
                ASSERT_EQ(out[static_cast<std::size_t>(k * (w + 5) + j)], ReferenceAverage(b, s, j, k))
                    << s.num << "/" << s.den << " at " << j << "," << k;
            }
            for (int j = w; j < w + 5; ++j) ASSERT_EQ(out[static_cast<std::size_t>(k * (w + 5) + j)], 0xAB);
        }
    }
}

TEST(ViewScale, HalfOfACheckerboardIsMidGray) {
    Bitmap b(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = p[1] = p[2] = (x + y) % 2 == 0 ? 0 : 255;
        }
    }
    std::vector<std::uint8_t> out(16);
    ReduceScratch scratch;
    ReduceGray(b, {1, 2}, out.data(), 4, scratch);
    for (const std::uint8_t v : out) EXPECT_EQ(v, 128);
}

TEST(ViewScale, MagnificationRepeatsEachPixelAsABlock) {
    const Bitmap b = Gray(5, 4, 7);
    for (const int n : {2, 3, 8}) {
        // A part that starts and ends inside blocks.
        const int x0 = n + 1, y0 = 1, w = 3 * n, h = 2 * n + 1;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h));
        MagnifyGray(b, n, x0, y0, w, h, out.data(), static_cast<std::size_t>(w));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(out[static_cast<std::size_t>(y * w + x)], b.row((y0 + y) / n)[(x0 + x) / n * 3]);
            }
        }
    }
}

TEST(ViewScale, AnchoredZoomKeepsThePixelUnderTheAnchor) {
    const std::int64_t canvas = 5;  // the margin before the canvas
    for (const std::int64_t at : {0, 37, 400}) {
        for (const std::int64_t scroll : {0, 123, 5000}) {
            for (const auto& [from, to] :
                 {std::pair{ViewScale{1, 1}, ViewScale{2, 1}}, std::pair{ViewScale{3, 1}, ViewScale{1, 2}},
                  std::pair{ViewScale{1, 8}, ViewScale{8, 1}}}) {
                const std::int64_t reader = ToReader(at + scroll - canvas, from);
                const std::int64_t after = AnchoredScroll(scroll, at, canvas, from, to);
                // The view pixel showing that reader pixel now lies under `at`.
                EXPECT_EQ(ToView(reader, to), ToView(ToReader(at + after - canvas, to), to)) << at << " " << scroll;
                EXPECT_EQ(ToView(reader, to) + canvas - after, at);
            }
        }
    }
    // Unchanged scale: the scroll stays, but for snapping to the pixel's start.
    EXPECT_EQ(AnchoredScroll(100, 50, 5, {1, 1}, {1, 1}), 100);
    EXPECT_EQ(AnchoredScroll(100, 50, 5, {2, 1}, {2, 1}), 99);
}

TEST(ViewScale, FollowScrollBringsTheLeadingEdgeIntoView) {
    struct Case {
        std::int64_t scroll, first, last;
        int direction;
        std::int64_t expected;
    };
    // A view of 100 pixels, a margin of 5.
    const Case cases[] = {
        {0, 10, 50, 1, 0},         // in view: stays
        {0, 10, 94, 1, 0},         // the margin just fits
        {0, 10, 95, 1, 1},         // one pixel past: scrolls by one
        {0, 60, 300, 1, 206},      // far past the end
        {200, 190, 250, -1, 185},  // the start went out at the left
        {200, 205, 250, -1, 200},  // the start is in view with its margin
        {200, 190, 250, 0, 200},   // no move, no scroll
        {50, 0, 400, -1, -5},      // the caller clamps to the scroll range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FollowScroll(c.scroll, 100, c.first, c.last, c.direction, 5), c.expected)
            << c.scroll << " " << c.first << ".." << c.last << " " << c.direction;
    }
}

}  // namespace
}  // namespace tavolet
