/*
 * Turns zoom choices into exact integer fractions and uses them to place, shrink, enlarge and
 * scroll a gray preview. ToView and ToReader carry coordinates both ways, and their downward
 * rounding fixes the output size in ReduceGray and the anchor pixel in AnchoredScroll. ReduceGray
 * averages in two passes, across each reader row and then down the rows, with its tables in the
 * caller's scratch; MagnifyGray just repeats pixels. Apart from the constant step list, nothing is
 * kept here between calls.
 */
#include "imaging/ViewScale.h"

#include <algorithm>
#include <numeric>

namespace tavolet {

namespace {

// C++ division truncates toward zero, which would put −1 and 0 on the same pixel. With −1 / 8, q
// is 0 and the remainder −1, so the result becomes −1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

ViewScale Reduced(std::int64_t num, std::int64_t den) {
    const std::int64_t g = std::gcd(num, den);
    return {static_cast<int>(num / g), static_cast<int>(den / g)};
}

// Cross-multiplying in 64 bits compares exactly, without floating point; it relies on both
// denominators being positive.
bool Less(ViewScale a, ViewScale b) { return std::int64_t{a.num} * b.den < std::int64_t{b.num} * a.den; }

constexpr int kFitDen = 1024;

}  // namespace

const std::vector<ViewScale>& ZoomSteps() {
    static const std::vector<ViewScale> steps = {{1, 8}, {1, 4}, {1, 3}, {1, 2}, {2, 3}, {1, 1},
                                                 {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}};
    return steps;
}

// The strict comparison moves on from a scale that is itself a step, and takes one between steps
// to its neighbour: 5/8 gives 2/3, since 15 < 16.
ViewScale ZoomStepUp(ViewScale scale) {
    for (const ViewScale step : ZoomSteps()) {
        if (Less(scale, step)) return step;
    }
    return scale;
}

ViewScale ZoomStepDown(ViewScale scale) {
    const auto& steps = ZoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (Less(*it, scale)) return *it;
    }
    return scale;
}

ViewScale FitScale(std::int64_t readerW, std::int64_t readerH, std::int64_t viewW, std::int64_t viewH) {
    if (readerW <= 0 || readerH <= 0) return {1, 1};
    viewW = std::max<std::int64_t>(viewW, 0);
    viewH = std::max<std::int64_t>(viewH, 0);
    // num / 1024 <= view / reader on both axes, rounded down.
    std::int64_t num = std::min(viewW * kFitDen / readerW, viewH * kFitDen / readerH);
    // The lower limit keeps num positive even for an empty view, so ToReader never divides by
    // zero. For 1200 × 1600 in 600 × 700 the axes give 512 and 448; 448 / 1024 reduces to 7/16.
    num = std::clamp<std::int64_t>(num, 1, kFitDen);
    return Reduced(num, kFitDen);
}

std::int64_t ToView(std::int64_t reader, ViewScale scale) { return FloorDiv(reader * scale.num, scale.den); }

std::int64_t ToReader(std::int64_t view, ViewScale scale) { return FloorDiv(view * scale.den, scale.num); }

void ReduceGray(const Bitmap& preview, ViewScale scale, std::uint8_t* out, std::size_t stride, ReduceScratch& scratch) {
    const std::int64_t num = scale.num;
    const std::int64_t den = scale.den;
    const int outW = static_cast<int>(ToView(preview.width(), scale));
    const int outH = static_cast<int>(ToView(preview.height(), scale));
    if (outW <= 0 || outH <= 0) return;

    // In units of 1/num reader pixel, view pixel j spans [j × den, (j + 1) ×
    // den) and reader pixel i spans [i × num, (i + 1) × num): the overlaps
    // are whole numbers, and each view pixel's weights add up to den.
    // Every view column reads `taps` reader columns, moved left at the right
    // edge so that none lies outside the row; the ones it does not cover
    // weigh 0.
    const std::int64_t width = preview.width();
    // A span of den units can start inside a reader pixel, hence one tap more than den / num
    // rounded up: 3 at scale 2/3.
    const std::int64_t taps64 = std::min<std::int64_t>((den + num - 1) / num + 1, width);
    const std::size_t taps = static_cast<std::size_t>(taps64);
    scratch.tapStart.resize(static_cast<std::size_t>(outW));
    scratch.tapWeight.resize(static_cast<std::size_t>(outW) * taps);
    const auto overlap = [&](std::int64_t i, std::int64_t j) {
        const std::int64_t low = std::max(i * num, j * den);
        const std::int64_t high = std::min((i + 1) * num, (j + 1) * den);
        // Without the limit at 0, a tap outside the span would turn a negative difference into a
        // huge unsigned weight.
        return static_cast<std::uint32_t>(std::max<std::int64_t>(0, high - low));
    };
    for (int j = 0; j < outW; ++j) {
        // At 2/3 and width 3, view column 1 would start at 1 but is moved to 0, with weights 0, 1,
        // 2.
        const std::int64_t first = std::min(j * den / num, width - taps64);
        scratch.tapStart[static_cast<std::size_t>(j)] = static_cast<std::uint32_t>(first);
        for (std::size_t t = 0; t < taps; ++t) {
            scratch.tapWeight[static_cast<std::size_t>(j) * taps + t] =
                overlap(first + static_cast<std::int64_t>(t), j);
        }
    }
    scratch.rowSums.resize(static_cast<std::size_t>(outW));
    scratch.sums.resize(static_cast<std::size_t>(outW));
    const std::uint32_t* weights = scratch.tapWeight.data();
    const std::uint32_t* starts = scratch.tapStart.data();
    std::uint32_t* rowSums = scratch.rowSums.data();
    std::uint32_t* sums = scratch.sums.data();
    // The weights add up to den on each axis, so a full sum is at most 255 × den². At den 4096
    // that, plus the rounding half, still fits in 32 bits.
    const std::uint32_t area = static_cast<std::uint32_t>(den * den);

    for (int k = 0; k < outH; ++k) {
        std::fill(sums, sums + outW, 0u);
        const std::int64_t firstRow = k * den / num;
        const std::int64_t lastRow = std::min<std::int64_t>(((k + 1) * den - 1) / num, preview.height() - 1);
        for (std::int64_t y = firstRow; y <= lastRow; ++y) {
            const std::uint32_t wy = overlap(y, k);
            if (wy == 0) continue;
            const std::uint8_t* row = preview.row(static_cast<int>(y));
            for (int j = 0; j < outW; ++j) {
                const std::uint8_t* p = row + static_cast<std::size_t>(starts[j]) * 3;
                const std::uint32_t* w = weights + static_cast<std::size_t>(j) * taps;
                std::uint32_t sum = 0;
                for (std::size_t t = 0; t < taps; ++t) sum += w[t] * p[t * 3];
                rowSums[j] = sum;
            }
            for (int j = 0; j < outW; ++j) sums[j] += wy * rowSums[j];
        }
        std::uint8_t* dst = out + static_cast<std::size_t>(k) * stride;
        // Adding half the area rounds to nearest: at 1/2, a sum of 43 gives 45 / 4 = 11, not 10.
        for (int j = 0; j < outW; ++j) dst[j] = static_cast<std::uint8_t>((sums[j] + area / 2) / area);
    }
}

void MagnifyGray(const Bitmap& preview, int factor, int viewX, int viewY, int w, int h, std::uint8_t* out,
                 std::size_t stride) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = preview.row((viewY + y) / factor);
        std::uint8_t* dst = out + static_cast<std::size_t>(y) * stride;
        // Dividing the absolute view position lets the part begin inside a block: with factor 3
        // and viewX 4, two pixels show reader column 1 before column 2 starts.
        for (int x = 0; x < w; ++x) dst[x] = row[static_cast<std::size_t>((viewX + x) / factor) * 3];
    }
}

std::int64_t AnchoredScroll(std::int64_t scroll, std::int64_t at, std::int64_t canvasOffset, ViewScale from,
                            ViewScale to) {
    // Scroll 100, at 50 and offset 10 at scale 1 hit reader pixel 140; at scale 2 that is view
    // pixel 280, so the new scroll is 240.
    const std::int64_t reader = ToReader(at + scroll - canvasOffset, from);
    return ToView(reader, to) + canvasOffset - at;
}

std::int64_t FollowScroll(std::int64_t scroll, std::int64_t length, std::int64_t first, std::int64_t last,
                          int direction, int margin) {
    // With scroll 0, length 100, last 95 and margin 10, the result is 6, making 105 the last
    // visible pixel. Direction 0 leaves the scroll alone.
    if (direction > 0 && last + margin >= scroll + length) return last + margin + 1 - length;
    if (direction < 0 && first - margin < scroll) return first - margin;
    return scroll;
}

}  // namespace tavolet
