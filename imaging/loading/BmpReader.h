#pragma once

#include <QImage>

#include <cstdint>
#include <cstdio>
#include <string>

namespace tavolet::loading {

// What an RLE stream leaves out is background and costs it nothing, while the
// whole picture has every pixel of its claimed size. An RLE picture of more
// than kRleFreePixels pixels is therefore damaged unless its codes take at
// least one byte for every kRlePixelsPerCodeByte of them, as a stream does
// that ends each row of up to 8192 pixels with its own code. A file of a few
// kilobytes thus costs the whole load at most a few megapixels.
inline constexpr std::int64_t kRleFreePixels = std::int64_t{1} << 22;
inline constexpr std::int64_t kRlePixelsPerCodeByte = std::int64_t{1} << 12;

// Reads a BMP file through Qt's image reader, after checking from the header
// that the picture is within kMaxPicturePixels and that the file holds all
// the pixel data. (Qt's reader accepts a short file and leaves the missing
// rows as whatever the memory held.) Every variant Qt reads is accepted:
// 1, 4, 8, 16, 24 and 32 bits, RLE4 and RLE8 (within the bound above),
// bit-field masks, top-down rows, OS/2 and V4/V5 headers. The pixels that
// RLE codes leave out are index 0. Empty on success, otherwise the reason.
std::string ReadBmp(std::FILE* file, QImage& image);

// True when a BMP that Qt read with an alpha channel really uses it: many
// programs write 32-bit pictures whose alpha bytes are all zero, and mean
// them opaque.
bool BmpUsesAlpha(const QImage& image);

}  // namespace tavolet::loading
