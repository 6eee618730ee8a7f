#include "imaging/loading/QtReading.h"

#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Exif.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureKind.h"

#include <QColorSpace>
#include <QFile>
#include <QImageIOHandler>

#include <algorithm>
#include <array>
#include <utility>

namespace tavolet::loading {

namespace {

// Qt's transformation flags as the EXIF orientation they come from.
int ExifFromQt(QImageIOHandler::Transformations transformation) {
    switch (static_cast<int>(transformation)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

ReadAt FileReadAt(std::FILE* file) {
    return [file](std::uint64_t offset, std::span<std::uint8_t> out) {
        return SeekTo(file, static_cast<std::int64_t>(offset)) &&
               std::fread(out.data(), 1, out.size(), file) == out.size();
    };
}

int FileOrientation(std::FILE* file, const QByteArray& format) {
    const std::int64_t size = OpenFileSize(file);
    if (size <= 0) return 0;
    std::vector<std::uint8_t> block;
    if (format == "png") block = PngExifBlock(FileReadAt(file), static_cast<std::uint64_t>(size));
    if (format == "webp") block = WebpExifBlock(FileReadAt(file), static_cast<std::uint64_t>(size));
    return ExifOrientation(block);
}

// Qt also makes a colour space of a PNG's bare gamma (gAMA, cHRM), which
// viewers take for sRGB when it says 1/2.2; only an embedded profile counts.
bool HasEmbeddedProfile(std::FILE* file, const QByteArray& format) {
    if (format != "png") return true;
    const std::int64_t size = OpenFileSize(file);
    return size > 0 && PngHasChunk(FileReadAt(file), static_cast<std::uint64_t>(size), "iCCP");
}

std::function<void()>& GuiStarter() {
    static std::function<void()> start;
    return start;
}

}  // namespace

int AllocationLimitMegabytes(std::int64_t pixels, int bytesPerPixel) {
    const std::int64_t bytes = pixels * bytesPerPixel;
    return static_cast<int>((bytes + (1 << 20) - 1) >> 20) + 1;
}

QByteArray DetectFormat(std::FILE* file) {
    if (!SeekTo(file, 0)) return {};
    QFile device;
    if (!device.open(file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    return QImageReader::imageFormat(&device).toLower();
}

void SetGuiStarter(std::function<void()> start) { GuiStarter() = std::move(start); }

void AskForGui() {
    if (const std::function<void()>& start = GuiStarter()) start();
}

std::string ReadQtPicture(std::FILE* file, const QByteArray& format, QtPicture& out) {
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    QFile device;
    if (!device.open(file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        return std::string(kReasonReadError);
    }
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    // The claimed size, from the header alone.
    const QSize claimed = reader.size();
    std::int64_t limitPixels = kMaxPicturePixels;
    if (claimed.isValid()) {
        const std::int64_t width = claimed.width();
        const std::int64_t height = claimed.height();
        if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
        if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
        limitPixels = width * height;
    }
    {
        // Up to 8 bytes a pixel: 16 bits per channel with alpha.
        const AllocationLimitScope limit(AllocationLimitMegabytes(limitPixels, 8));
        out.image = reader.read();
    }
    if (out.image.isNull()) {
        switch (reader.error()) {
        case QImageReader::DeviceError: return std::string(kReasonReadError);
        // Only when the reader for a kind known by its signature is missing.
        case QImageReader::UnsupportedFormatError: return KindNotReadableReason(KindName(format.toStdString()));
        default: return std::string(kReasonDamaged);
        }
    }
    const std::int64_t width = out.image.width();
    const std::int64_t height = out.image.height();
    if (width * height > kMaxPicturePixels) {
        out.image = QImage();
        return TooBigReason(width, height);
    }
    int exif = ExifFromQt(reader.transformation());
    if (exif == 1) exif = FileOrientation(file, format);
    out.orientation = OrientationFromExif(exif);
    const QColorSpace space = out.image.colorSpace();
    if (space.isValid() && HasEmbeddedProfile(file, format)) {
        const QByteArray icc = space.iccProfile();
        out.icc.assign(icc.begin(), icc.end());
    }
    return {};
}

bool SampleImage(const QImage& picture, const FitPlan& plan, Bitmap& out, std::vector<std::uint8_t>* alpha) {
    out = Bitmap(plan.width, plan.height);
    if (alpha) alpha->assign(static_cast<std::size_t>(out.width()) * static_cast<std::size_t>(out.height()), 255);
    if (out.empty()) return true;
    QImage converted;
    const QImage* image = &picture;
    const QImage::Format format = picture.format();
    const bool direct = format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
                        format == QImage::Format_Indexed8 || format == QImage::Format_RGB32 ||
                        format == QImage::Format_ARGB32;
    if (!direct) {
        converted = picture.convertToFormat(QImage::Format_ARGB32);
        if (converted.isNull()) return false;
        image = &converted;
    }

    // Palette as B,G,R,A; indices past the file's colour table are opaque black.
    std::array<std::uint8_t, 256 * 4> palette{};
    for (std::size_t i = 0; i < 256; ++i) palette[i * 4 + 3] = 255;
    const QList<QRgb> table = image->colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i) {
        std::uint8_t* entry = palette.data() + static_cast<std::size_t>(i) * 4;
        entry[0] = static_cast<std::uint8_t>(qBlue(table[i]));
        entry[1] = static_cast<std::uint8_t>(qGreen(table[i]));
        entry[2] = static_cast<std::uint8_t>(qRed(table[i]));
        entry[3] = static_cast<std::uint8_t>(qAlpha(table[i]));
    }

    // Without transpose a line is a row of the result, with it a column.
    const std::size_t rowBytes = out.rowBytes();
    const std::size_t alphaRow = static_cast<std::size_t>(out.width());
    const std::size_t step = plan.transpose ? rowBytes : 3;
    const std::size_t alphaStep = plan.transpose ? alphaRow : 1;
    const QImage::Format sampled = image->format();
    for (const FitPlan::Line& line : plan.lines) {
        const uchar* scan = image->constScanLine(line.storedRow);
        const std::size_t target = static_cast<std::size_t>(line.target);
        std::uint8_t* dst = out.data() + (plan.transpose ? target * 3 : target * rowBytes);
        std::uint8_t* dstAlpha = alpha ? alpha->data() + (plan.transpose ? target : target * alphaRow) : nullptr;
        auto put = [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
            dst += step;
            if (dstAlpha) {
                *dstAlpha = a;
                dstAlpha += alphaStep;
            }
        };
        auto putIndex = [&](unsigned index) {
            const std::uint8_t* c = palette.data() + static_cast<std::size_t>(index) * 4;
            put(c[0], c[1], c[2], c[3]);
        };
        switch (sampled) {
        case QImage::Format_Indexed8:
            for (const int sx : plan.storedColumn) putIndex(scan[sx]);
            break;
        case QImage::Format_Mono:
            for (const int sx : plan.storedColumn) putIndex((scan[sx >> 3] >> (7 - (sx & 7))) & 1u);
            break;
        case QImage::Format_MonoLSB:
            for (const int sx : plan.storedColumn) putIndex((scan[sx >> 3] >> (sx & 7)) & 1u);
            break;
        default: {  // RGB32 / ARGB32: 0xAARRGGBB words
            const QRgb* pixels = reinterpret_cast<const QRgb*>(scan);
            const bool opaque = sampled == QImage::Format_RGB32;
            for (const int sx : plan.storedColumn) {
                const QRgb p = pixels[sx];
                put(static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qRed(p)), opaque ? 255 : static_cast<std::uint8_t>(qAlpha(p)));
            }
            break;
        }
        }
    }
    return true;
}

std::vector<std::string> QtReadableEndings() {
    std::vector<std::string> endings;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        endings.push_back(format.toLower().toStdString());
    }
    std::sort(endings.begin(), endings.end());
    endings.erase(std::unique(endings.begin(), endings.end()), endings.end());
    return endings;
}

}  // namespace tavolet::loading
