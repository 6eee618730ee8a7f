#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Orientation.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/RowFit.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tavolet::loading {

// Qt's allocation limit is one setting for the whole program; it is raised
// to what one picture needs for its read and then put back.
class AllocationLimitScope {
public:
    explicit AllocationLimitScope(int megabytes) : saved_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(saved_); }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int saved_;
};

// Megabytes of `pixels` at `bytesPerPixel`, rounded up, plus one.
int AllocationLimitMegabytes(std::int64_t pixels, int bytesPerPixel);

// The format Qt's readers recognise in the content of `file` ("png", "gif",
// "bmp", "jpeg", ...), lower case; empty when none does.
QByteArray DetectFormat(std::FILE* file);

// The orientation (1..8, 0 for none) of the EXIF chunk of a PNG (eXIf) or
// WebP (EXIF) file; 0 for other formats.
int FileExifOrientation(std::FILE* file, const QByteArray& format);

// A picture in one of the formats Qt reads, as stored, with what it says
// about itself.
struct QtPicture {
    QImage image;  // the first frame of an animation
    Orientation orientation;
    std::vector<std::uint8_t> icc;  // empty when it has no colour profile
};

// Some of Qt's readers draw the picture, an SVG's text through Qt's fonts,
// which works only while a QGuiApplication runs. A program that has none
// (the command line) gives here what starts one; empty: nothing is started.
void SetGuiStarter(std::function<void()> start);
// Before such a reader reads: calls the starter given, if any.
void AskForGui();

// Reads `file` as `format` (from DetectFormat). The size the header claims is
// checked against kMaxPicturePixels, and what Qt would hold of it against
// kDecodeMemoryBytes, before any pixel is decoded; Qt may allocate no more
// than kDecodeMemoryBytes. The orientation comes from Qt (TIFF)
// or from the file's EXIF chunk (PNG eXIf, WebP EXIF). Empty on success,
// otherwise the reason.
std::string ReadQtPicture(std::FILE* file, const QByteArray& format, QtPicture& out);

// A picture Qt decoded as stored rows: each sampled pixel converted from
// the colour profile `icc` (empty: sRGB) to sRGB and, when `usesAlpha`,
// put on white. Palette indices past the picture's colour table come out
// opaque black. A picture in a format other than Qt's 32-bit, palette and
// one-bit ones is converted to 32 bits a row at a time. `image` must
// outlive the rows.
class QtImageRows final : public StoredRows {
public:
    QtImageRows(const QImage& image, std::span<const std::uint8_t> icc, bool usesAlpha);
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    bool anyOrder() const override { return true; }
    std::string read(int y, std::span<const int> columns, std::uint8_t* bgr) override;

private:
    const QImage& image_;
    bool direct_ = true;
    QImage line_;
    bool usesAlpha_;
    std::array<std::uint8_t, 256 * 4> palette_{};  // B,G,R,A
    SrgbRowConverter toSrgb_;
    std::vector<std::uint8_t> alpha_;
};

// Endings of the file names Qt's readers know, lower case, without the dot.
std::vector<std::string> QtReadableEndings();

}  // namespace tavolet::loading
