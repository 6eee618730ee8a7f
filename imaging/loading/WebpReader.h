#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tavolet::loading {

// A WebP file larger than Qt may hold whole (kDecodeMemoryBytes at 4 bytes
// a pixel) and fitted for a screen: a still lossy picture is decoded by
// libwebp straight at a reduced size (its own scaling, at least twice the
// fitted size where the memory allows), upright by its EXIF chunk, from its
// ICC profile to sRGB, on white, and then averaged to the fit whatever the
// scale method. A lossless or animated one, or one without a screen, is
// refused as too large: libwebp holds those whole. None for a WebP Qt can
// read within the bound (or for no WebP at all), which Qt reads as it
// always has. Works on `file` from its start.
// `size` gets the picture's size, upright and turned.
std::optional<std::string> LoadLargeWebp(std::FILE* file, const DeviceInfo* device, const FitOptions& options,
                                         int quarterTurns, Bitmap& out, FitSize& size);

}  // namespace tavolet::loading
