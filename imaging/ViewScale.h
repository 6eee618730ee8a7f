#pragma once

#include "imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavolet {

// How many view pixels show one reader pixel: num / den, both positive.
// Magnifications are whole numbers (den 1); reductions have num < den.
struct ViewScale {
    int num = 1;
    int den = 1;
    bool Magnifies() const { return num > den; }
    bool Reduces() const { return num < den; }
    friend bool operator==(const ViewScale& a, const ViewScale& b) {
        return std::int64_t{a.num} * b.den == std::int64_t{b.num} * a.den;
    }
};

// The fixed steps, smallest first: 1/8, 1/4, 1/3, 1/2, 2/3, 1, 2, 3, 4, 6, 8.
const std::vector<ViewScale>& ZoomSteps();
// The next step above or below `scale` (itself a step or not); `scale`
// itself at either end.
ViewScale ZoomStepUp(ViewScale scale);
ViewScale ZoomStepDown(ViewScale scale);

// The largest scale of at most 1 that shows `readerW` × `readerH` within
// `viewW` × `viewH` (den 1024, at least 1/1024).
ViewScale FitScale(std::int64_t readerW, std::int64_t readerH, std::int64_t viewW, std::int64_t viewH);

// Reader coordinate to view coordinate and back, rounding toward minus
// infinity; exact in 64 bits for any int coordinate.
std::int64_t ToView(std::int64_t reader, ViewScale scale);
std::int64_t ToReader(std::int64_t view, ViewScale scale);

// Along one axis of a scrolled view: the scroll offset that keeps the
// reader pixel under `at` (view coordinates) where it is when the scale goes
// from `from` to `to`. `canvasOffset` is where the canvas starts in the
// scrolled content.
std::int64_t AnchoredScroll(std::int64_t scroll, std::int64_t at, std::int64_t canvasOffset, ViewScale from,
                            ViewScale to);

// Along one axis: the scroll offset that brings the leading edge of a span
// (content coordinates, `first` to `last` inclusive) that moved in
// `direction` (> 0 forward, < 0 back) into a view of `length` pixels, with
// `margin` pixels beyond it; `scroll` itself when that edge is in view.
// Both results may lie outside the scroll range: the caller clamps them.
std::int64_t FollowScroll(std::int64_t scroll, std::int64_t length, std::int64_t first, std::int64_t last,
                          int direction, int margin);

// Working room of ReduceGray, kept between calls so that repeated
// reductions allocate nothing.
struct ReduceScratch {
    std::vector<std::uint32_t> tapStart;   // first reader column of each view column
    std::vector<std::uint32_t> tapWeight;  // weights, taps per view column each
    std::vector<std::uint32_t> rowSums;    // one reader row reduced across
    std::vector<std::uint32_t> sums;       // one view row being gathered
};

// The preview's gray (its blue bytes) reduced to ToView(width) × ToView(height)
// pixels at a scale below 1: each view pixel is the area average of the
// reader pixels it covers, partly covered ones by their share, rounded to
// nearest. `out` holds `stride` bytes per row. Needs den <= 4096.
void ReduceGray(const Bitmap& preview, ViewScale scale, std::uint8_t* out, std::size_t stride, ReduceScratch& scratch);

// The part of the preview's gray magnified by a whole `factor` that starts
// at view pixel (viewX, viewY) and is w × h view pixels: each reader pixel is
// an exact factor × factor block. The part must lie inside the magnified
// preview.
void MagnifyGray(const Bitmap& preview, int factor, int viewX, int viewY, int w, int h, std::uint8_t* out,
                 std::size_t stride);

}  // namespace tavolet
