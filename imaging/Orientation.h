#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavolet {

// How the stored pixels of a picture lie relative to the upright picture: one
// of the eight EXIF orientations, written as an optional transpose and two
// flips. For a stored picture of W × H, upright pixel (ux, uy) is
//   without transpose: stored (flipX ? W-1-ux : ux, flipY ? H-1-uy : uy)
//   with transpose:    stored (flipX ? W-1-uy : uy, flipY ? H-1-ux : ux)
// and the upright picture is H × W when transposed.
struct Orientation {
    bool transpose = false;
    bool flipX = false;
    bool flipY = false;
    friend bool operator==(const Orientation&, const Orientation&) = default;
};

// The EXIF orientation values: 1 upright, 2 mirrored, 3 upside down,
// 4 flipped, 5 transposed, 6 to be turned 90° clockwise, 7 transversed,
// 8 to be turned 90° counter-clockwise. Any other value is upright.
Orientation OrientationFromExif(int value);
int ExifValue(Orientation orientation);

// `orientation`, then the upright picture turned by `quarterTurns` × 90°
// clockwise (negative: counter-clockwise).
Orientation TurnedClockwise(Orientation orientation, int quarterTurns);

// Size of the upright picture.
FitSize UprightSize(int storedW, int storedH, Orientation orientation);

// Which stored pixels make a fitted (or whole) upright picture. Stored rows
// arrive top to bottom from a decoder; each feeds one line of the result: a
// row without transpose, a column with it. Along that line, position i takes
// stored column `storedColumn[i]`.
struct FitPlan {
    int width = 0;  // of the result
    int height = 0;
    bool transpose = false;
    struct Line {
        int storedRow = 0;
        int target = 0;  // result row, or result column when transposed
    };
    std::vector<Line> lines;        // ascending storedRow
    std::vector<int> storedColumn;  // result width (height when transposed) entries
    // True when a line is a stored row as it is: no transpose, no flip of
    // the columns, no scaling.
    bool rowsAsStored = false;
};

// The upright picture fitted to `device` (FittedSize and FitSourceIndex on
// the upright size): the same pixels as turning the whole picture upright and
// then calling FitPicture.
FitPlan PlanFit(int storedW, int storedH, Orientation orientation, const DeviceInfo& device);
// The whole upright picture, unscaled.
FitPlan PlanWhole(int storedW, int storedH, Orientation orientation);
// Nearest sampling of the upright picture by `geometry` (FitGeometryFor on
// the upright size, any mode): the same pixels as NearestFit of the whole
// upright picture.
FitPlan PlanNearest(int storedW, int storedH, Orientation orientation, const FitGeometry& geometry);

// Puts the sampled pixels of one stored row (`channels` bytes per pixel) into
// `out`, the result of `plan` with `channels` bytes per pixel and `outRowBytes`
// per row.
void PutLine(const FitPlan& plan, const FitPlan::Line& line, const std::uint8_t* storedRow, int channels,
             std::uint8_t* out, std::size_t outRowBytes);

// The whole picture turned upright.
Bitmap Upright(const Bitmap& stored, Orientation orientation);

// FitPicture of the picture turned by `orientation`, without a turned copy:
// the same pixels as FitPicture(Upright(picture, orientation), device).
Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device, Orientation orientation);

}  // namespace tavolet
