#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Fit.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/PictureFile.h"

#include <functional>
#include <string>

namespace tavolet::loading {

// The eighths libjpeg should decode at for a smooth fit: the smallest scale
// that still leaves at least a 2× reduction for the area average. 8 (full
// size) below about 2.3×, where even 7/8 would leave less.
int DctEighths(const FitGeometry& geometry);

// Opens the same file once more, for a second reader; null when it cannot
// (`reason` then may say why). Empty where the file cannot be read twice.
using Reopen = std::function<FileHandle(std::string& reason)>;

// How many bands a smooth fit of this picture is decoded in at once: two for
// a large sequential picture on a machine with a second core, else one.
int SmoothJpegBands(const JpegReader& jpeg);

// The smooth fit of `jpeg` (header read, not started) into `out`: rows stream
// from libjpeg at DctEighths' scale into the row scaler. With two bands a
// second reader on the reopened file decodes the lower part of the fitted
// picture at the same time; it passes over the upper rows, which costs only
// their entropy decoding. Where the file cannot be opened again one reader
// does it all. The bytes are the same for any number of bands; a second
// reader that finds another picture (the file changed in between) fails the
// load.
std::string DecodeSmoothJpeg(JpegReader& jpeg, const Reopen& reopen, const FitGeometry& geometry, int bands,
                             Bitmap& out);

}  // namespace tavolet::loading
