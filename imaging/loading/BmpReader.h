#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Orientation.h"

#include <QImage>

#include <cstdio>
#include <string>

namespace tavolet::loading {

// Reads a BMP file through Qt's image reader, after checking from the header
// that the picture is within kMaxPicturePixels and that the file holds all
// the pixel data. (Qt's reader accepts a short file and leaves the missing
// rows as whatever the memory held.) Every variant Qt reads is accepted:
// 1, 4, 8, 16, 24 and 32 bits, RLE4 and RLE8, bit-field masks, top-down rows,
// OS/2 and V4/V5 headers. With `fitFor`, only the rows that fitting to that
// screen with `orientation` samples are made ready to read. Empty on success,
// otherwise the reason.
std::string ReadBmp(std::FILE* file, QImage& image, Orientation orientation, const DeviceInfo* fitFor);

// True when a BMP that Qt read with an alpha channel really uses it: many
// programs write 32-bit pictures whose alpha bytes are all zero, and mean
// them opaque.
bool BmpUsesAlpha(const QImage& image);

}  // namespace tavolet::loading
