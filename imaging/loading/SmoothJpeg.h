#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/JpegBands.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/PictureFile.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tavolet::loading {

// The eighths libjpeg should decode at for a smooth fit: the smallest scale
// that still leaves at least a 2× reduction for the area average. 8 (full
// size) below about 2.3×, where even 7/8 would leave less.
int DctEighths(const FitGeometry& geometry);

// The colours of the decoded rows: the picture's ICC profile (empty for
// sRGB) and what its pixels hold.
struct Colours {
    std::span<const std::uint8_t> icc;
    PixelModel model = PixelModel::rgb;
};

// The smooth fit of `jpeg` (header read, not started) into `out`: rows stream
// from libjpeg at DctEighths' scale, converted to sRGB by `colours` before
// they are averaged (`out` is sRGB), into the row scaler. With two bands a
// second reader on the reopened file decodes the lower part of the fitted
// picture at the same time; it passes over the upper rows, which costs only
// their entropy decoding. Where the file cannot be opened again one reader
// does it all. The bytes are the same for any number of bands; a second
// reader that finds another picture (the file changed in between) fails the
// load.
std::string DecodeSmoothJpeg(JpegReader& jpeg, const Reopen& reopen, const Colours& colours,
                             const FitGeometry& geometry, int bands, Bitmap& out);

}  // namespace tavolet::loading
