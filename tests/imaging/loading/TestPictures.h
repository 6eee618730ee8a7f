#pragma once

// Makers of small BMP, JPEG and PNG files for the loading tests, with the
// pixels each one must decode to.

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QImage;

namespace tavolet::testing {

using Bytes = std::vector<std::uint8_t>;

// --- BMP ------------------------------------------------------------------------

enum class BmpKind {
    plain,         // BITMAPINFOHEADER, no compression
    bitFields565,  // 16 bits, BI_BITFIELDS 5-6-5
    v5Alpha,       // BITMAPV5HEADER, 32 bits with an alpha mask; put on white
    v5ZeroAlpha,   // the same with every alpha byte zero: opaque
    core,          // OS/2 BITMAPCOREHEADER (24 or 8 bits)
    rle8,
    rle4,
    rle8EarlyEnd,   // end-of-picture code after the first rows
    rle8Delta,      // skips part of a row with the delta code
    rle8ShortRows,  // every other row ends half way
};

struct BmpOptions {
    int width = 7;
    int height = 5;
    int bits = 24;  // 1, 4, 8, 16, 24, 32
    BmpKind kind = BmpKind::plain;
    bool topDown = false;
};

struct TestFile {
    Bytes bytes;
    Bitmap expected;  // what loading must give
};

TestFile MakeBmp(const BmpOptions& options);

// A BMP header that claims `width` × `height` at 24 bits over a few bytes.
Bytes BmpHeaderOnly(std::int32_t width, std::int32_t height);

// An RLE8 BMP of `width` × `height` with `codes` as its stream and a gray
// colour table (index i is gray i).
Bytes Rle8WithCodes(std::int32_t width, std::int32_t height, const Bytes& codes);

// An RLE8 BMP of `width` × `height` whose codes, `codeBytes` of them (even,
// at least 2), end rows and then the picture: every pixel is left out, so
// black (index 0).
Bytes RleLeavingAllOut(std::int32_t width, std::int32_t height, std::size_t codeBytes);

// --- JPEG -----------------------------------------------------------------------

enum class JpegColour { ycc420, ycc422, ycc444, ycc440, gray, rgb, cmyk, ycck };

struct JpegOptions {
    int width = 37;
    int height = 29;
    JpegColour colour = JpegColour::ycc420;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;  // restart interval in MCU rows; 0 for none
    int quality = 90;
    int scanCount = 0;  // gray only: 64 (one scan per coefficient) or 127 (with refinements)
    // Horizontal and vertical sampling factor of each component, instead of
    // the colour's own.
    std::vector<std::array<int, 2>> sampling = {};
};

// Photo-like content: gradients, shapes with hard edges, noise.
Bytes MakeJpeg(const JpegOptions& options);

// The pixels as a JPEG of `colour` (gray, ycc444 or ycc420) at `quality`.
Bytes JpegFromPixels(const Bitmap& pixels, JpegColour colour, int quality);

// Decodes every row with libjpeg in the plainest way (RGB or CMYK out, no
// skipping) and converts to B,G,R; the oracle for the loader's JPEG pixels.
Bitmap ReferenceJpegDecode(const Bytes& jpeg);

// Rewrites the width and height in the first SOF marker.
void PatchJpegSize(Bytes& jpeg, int width, int height);

// --- PNG ------------------------------------------------------------------------

enum class PngColour { gray, grayAlpha, rgb, rgba, palette };

struct PngOptions {
    int width = 37;
    int height = 29;
    PngColour colour = PngColour::rgb;
    int bits = 8;  // 1, 2, 4 (gray, palette), 8, 16 (not palette)
    bool interlaced = false;
    // A tRNS chunk: one colour transparent (gray, RGB), or an alpha per
    // palette entry.
    bool transparency = false;
    // 16 bits: every sample value 0..65535 once in the first channel (the
    // picture is then 256 × 256).
    bool everyValue = false;
};

// Varied samples of every kind, written by libpng.
Bytes MakePng(const PngOptions& options);

// The picture's colours as B,G,R, put on white where it has alpha, as the
// loader does.
Bitmap OnWhite(const QImage& image);

// --- screens --------------------------------------------------------------------

// A reader with only a screen size set, for the fitted loads.
inline DeviceInfo Screen(int width, int height) {
    DeviceInfo device;
    device.width = width;
    device.height = height;
    return device;
}

// --- files ------------------------------------------------------------------------

Bytes ReadAll(const std::filesystem::path& path);

}  // namespace tavolet::testing
