#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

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
// screen samples are made ready to read. Empty on success, otherwise the
// reason.
std::string ReadBmp(std::FILE* file, QImage& image, const DeviceInfo* fitFor);

// Fills `out`, already of the fitted size, with the picture's pixels at the
// fitting's source rows and columns, as B,G,R. With `out` the size of the
// picture this is the plain conversion to 24 bits. The alpha of 32-bit
// pictures is dropped. False when memory for a conversion ran out.
bool SampleImage(const QImage& image, Bitmap& out);

}  // namespace tavolet::loading
