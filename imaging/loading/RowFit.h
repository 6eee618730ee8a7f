#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/Orientation.h"

#include <cstdint>
#include <span>
#include <string>

namespace tavolet::loading {

// Where a fit takes a decoded picture's stored rows from: a decoder that
// hands them out top to bottom as it reads the file, or a picture held
// whole that hands out any row. Each pixel comes out as it is shown: in
// sRGB and on white paper.
class StoredRows {
public:
    virtual ~StoredRows() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // True when rows may be asked for in any order and more than once;
    // otherwise each call asks for a row below the one before.
    virtual bool anyOrder() const = 0;
    // The pixels columns[i] of stored row `y` (every column in order when
    // `columns` is empty) as B,G,R into `bgr`. Empty on success, otherwise
    // the reason.
    virtual std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) = 0;
};

// A whole 24-bit picture as stored rows.
class HeldRows final : public StoredRows {
public:
    explicit HeldRows(const Bitmap& picture) : picture_(picture) {}
    int width() const override { return picture_.width(); }
    int height() const override { return picture_.height(); }
    bool anyOrder() const override { return true; }
    std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) override;

private:
    const Bitmap& picture_;
};

// The most a smooth fit of a turned picture holds of it: a picture whose
// rows come in order only is kept whole up to this size, and a larger one
// is first averaged down by a whole factor, as it streams, until it fits.
inline constexpr std::int64_t kHeldPictureBytes = 96ll << 20;

// The picture `rows` holds, turned by `orientation`, fitted for `device`
// with `options`, or whole and unscaled without a device: the same pixels
// as FitPicture(Upright(whole picture, orientation), device, options).
// Rows are read once each, in order, except for a smooth fit of a turned
// picture, which reads a held picture in bands of upright rows. A turned
// picture larger than kHeldPictureBytes whose rows come in order only is
// averaged down first: a little off the exact pixels, as a decoder's own
// scaling is. Empty on success, otherwise the reason.
std::string FitRows(StoredRows& rows, Orientation orientation, const DeviceInfo* device, const FitOptions& options,
                    Bitmap& out, std::int64_t heldBytes = kHeldPictureBytes);

// The smooth fit of `rows` (any order) turned by `orientation`: `geometry`
// is that of the whole upright picture, and `rows` that picture as a
// decoder reduced it, by reduceNum / reduceDen (1 / 1: not at all).
std::string SmoothFitTurned(StoredRows& rows, Orientation orientation, const FitGeometry& geometry, int reduceNum,
                            int reduceDen, Bitmap& out);

}  // namespace tavolet::loading
