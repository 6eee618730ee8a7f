#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavolet {

struct FitSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FitSize&, const FitSize&) = default;
};

// How source pixels become fitted ones.
enum class ScaleMethod {
    nearest,  // one source pixel per fitted pixel
    smooth,   // area average in linear light; bilinear in linear light when enlarging
};

// How a picture is sized for the screen.
enum class FitMode {
    width,  // down to the screen width, cut at the bottom, never enlarged
    whole,  // all of it inside the screen, up or down, centred
    fill,   // covers the screen, up or down, the overflow cut evenly
};

struct FitOptions {
    ScaleMethod scale = ScaleMethod::nearest;
    FitMode mode = FitMode::width;
    friend bool operator==(const FitOptions&, const FitOptions&) = default;
};

// Where a fitted picture comes from and where it goes. Proportions are kept:
// one factor, sourceSpan / fittedSpan source pixels per fitted pixel, serves
// both axes. Fitted pixel (x, y) is pixel (x + offsetX, y + offsetY) of the
// whole picture scaled by that factor; fill cuts off offsetX columns on the
// left and offsetY rows at the top.
struct FitGeometry {
    FitSize size;
    std::int64_t sourceSpan = 1;
    std::int64_t fittedSpan = 1;
    std::int64_t offsetX = 0;
    std::int64_t offsetY = 0;
    Placement place;  // centred on the screen
};

// The geometry of a picture of srcW × srcH on `device`. Width is FittedSize
// with factor srcW / fitW. Whole and fill scale by the limiting (whole) or
// the covering (fill) side, the other side truncated, in 64 bits; a
// non-empty picture keeps at least one pixel. Empty for an empty picture or
// screen.
FitGeometry FitGeometryFor(int srcW, int srcH, const DeviceInfo& device, FitMode mode);

// Size of the working bitmap for a picture of srcW × srcH on `device`: scaled
// down to the screen width keeping proportions (product before division, in
// 64 bits), then cut at the screen height. A zero-width result gets height 0.
FitSize FittedSize(int srcW, int srcH, const DeviceInfo& device);

// What the width fit costs a picture that does not suit it, when that is
// worth a word: more than a tenth of the picture cut off at the bottom, or
// less than a tenth of the screen covered. The whole fit shows all of it, as
// large as the screen allows.
struct WidthFitLoss {
    enum class Kind { none, cut, small };
    Kind kind = Kind::none;
    int cutPercent = 0;  // cut: the share of the picture cut off, in whole percent, rounded down
    FitSize fitted;      // the picture on the screen
    friend bool operator==(const WidthFitLoss&, const WidthFitLoss&) = default;
};

// The loss for a picture of srcW × srcH fitted to `device` by width; a cut
// when it is both cut and small. None for an empty picture or screen.
WidthFitLoss WidthFitLossFor(int srcW, int srcH, const DeviceInfo& device);

// Source column/row sampled for fitted coordinate `i`: i × srcW / fitW,
// limited to srcLimit − 1. 64-bit products.
int FitSourceIndex(int i, int srcW, int fitW, int srcLimit);

// Nearest-neighbour fit of a whole decoded picture.
Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device);

// The fit a user chose. Nearest with width is FitPicture above, byte for byte.
Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device, const FitOptions& options);

// The source index that nearest sampling takes for fitted index `i` plus the
// geometry's offset on that axis: i × sourceSpan / fittedSpan, limited to
// limit − 1. FitSourceIndex for width mode.
int NearestSourceIndex(std::int64_t i, const FitGeometry& geometry, int limit);
// The byte offset, in a source row `sourceWidth` pixels wide, of the pixel
// each fitted column takes (nearest).
std::vector<std::size_t> NearestColumnOffsets(const FitGeometry& geometry, int sourceWidth);
// One fitted row (3 bytes a pixel) taken from a source row through those offsets.
void CopyNearestRow(const std::uint8_t* source, std::span<const std::size_t> offsets, std::uint8_t* fitted);

// Nearest-neighbour sampling for any geometry: fitted (x, y) takes source
// ((x + offsetX) × sourceSpan / fittedSpan, same for y), limited to the picture.
Bitmap NearestFit(const Bitmap& picture, const FitGeometry& geometry);

// Centred place of a fitted bitmap on the screen.
Placement CenteredPlacement(int fitW, int fitH, const DeviceInfo& device);

// The drag clamps in their order: left, top, right, bottom edge. Used by the
// window's drag and by the command line's --pos.
Placement ClampPlacement(Placement wanted, int imageW, int imageH, const DeviceInfo& device);

}  // namespace tavolet
