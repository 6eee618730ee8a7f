#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Orientation.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <functional>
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
// checked against kMaxPicturePixels before any pixel is decoded, and Qt may
// allocate no more than that size needs. The orientation comes from Qt (TIFF)
// or from the file's EXIF chunk (PNG eXIf, WebP EXIF). Empty on success,
// otherwise the reason.
std::string ReadQtPicture(std::FILE* file, const QByteArray& format, QtPicture& out);

// The result of `plan` over `image`, as B,G,R, and when `alpha` is given, the
// alpha of the same pixels (255 where the picture has none). Palette indices
// past the picture's colour table come out opaque black. False when memory
// for a conversion ran out.
bool SampleImage(const QImage& image, const FitPlan& plan, Bitmap& out, std::vector<std::uint8_t>* alpha);

// Endings of the file names Qt's readers know, lower case, without the dot.
std::vector<std::string> QtReadableEndings();

}  // namespace tavolet::loading
