#include "imaging/loading/QtReading.h"

#include "imaging/loading/Exif.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureKind.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Transparency.h"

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

}  // namespace

int FileExifOrientation(std::FILE* file, const QByteArray& format) {
    const std::int64_t size = OpenFileSize(file);
    if (size <= 0) return 0;
    std::vector<std::uint8_t> block;
    if (format == "png") block = PngExifBlock(FileReadAt(file), static_cast<std::uint64_t>(size));
    if (format == "webp") block = WebpExifBlock(FileReadAt(file), static_cast<std::uint64_t>(size));
    return ExifOrientation(block);
}

namespace {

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
    if (claimed.isValid()) {
        const std::int64_t width = claimed.width();
        const std::int64_t height = claimed.height();
        if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
        if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
        const QImage::Format stored = reader.imageFormat();
        const int bits = stored == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(stored).bitsPerPixel();
        const std::int64_t bytes = width * ((height * std::max(bits, 8) + 7) / 8);
        if (bytes > kDecodeMemoryBytes) return TooMuchMemoryReason(width, height, bytes);
    }
    {
        const AllocationLimitScope limit(static_cast<int>(kDecodeMemoryBytes >> 20));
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
    if (exif == 1) exif = FileExifOrientation(file, format);
    out.orientation = OrientationFromExif(exif);
    const QColorSpace space = out.image.colorSpace();
    if (space.isValid() && HasEmbeddedProfile(file, format)) {
        const QByteArray icc = space.iccProfile();
        out.icc.assign(icc.begin(), icc.end());
    }
    return {};
}

QtImageRows::QtImageRows(const QImage& image, std::span<const std::uint8_t> icc, bool usesAlpha)
    : image_(image), usesAlpha_(usesAlpha), toSrgb_(icc, PixelModel::rgb) {
    const QImage::Format format = image.format();
    direct_ = format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8 ||
              format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
    // Indices past the file's colour table are opaque black.
    for (std::size_t i = 0; i < 256; ++i) palette_[i * 4 + 3] = 255;
    const QList<QRgb> table = image.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(table.size(), 256); ++i) {
        std::uint8_t* entry = palette_.data() + static_cast<std::size_t>(i) * 4;
        entry[0] = static_cast<std::uint8_t>(qBlue(table[i]));
        entry[1] = static_cast<std::uint8_t>(qGreen(table[i]));
        entry[2] = static_cast<std::uint8_t>(qRed(table[i]));
        entry[3] = static_cast<std::uint8_t>(qAlpha(table[i]));
    }
}

std::string QtImageRows::read(int y, std::span<const int> columns, std::uint8_t* bgr) {
    const int count = columns.empty() ? width() : static_cast<int>(columns.size());
    alpha_.resize(static_cast<std::size_t>(count));
    // Other formats than the 32-bit, palette and one-bit ones are converted
    // to 32 bits a row at a time, as converting the whole picture would.
    if (!direct_) {
        line_ = image_.copy(0, y, image_.width(), 1).convertToFormat(QImage::Format_ARGB32);
        if (line_.isNull()) return std::string(kReasonNoMemory);
    }
    const QImage& source = direct_ ? image_ : line_;
    const uchar* scan = source.constScanLine(direct_ ? y : 0);
    std::uint8_t* dst = bgr;
    std::uint8_t* dstAlpha = alpha_.data();
    auto put = [&](std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
        dst[0] = b;
        dst[1] = g;
        dst[2] = r;
        dst += 3;
        *dstAlpha++ = a;
    };
    auto putIndex = [&](unsigned index) {
        const std::uint8_t* c = palette_.data() + static_cast<std::size_t>(index) * 4;
        put(c[0], c[1], c[2], c[3]);
    };
    auto each = [&](auto&& take) {
        if (columns.empty()) {
            for (int x = 0; x < count; ++x) take(x);
        } else {
            for (const int x : columns) take(x);
        }
    };
    const QImage::Format format = source.format();
    switch (format) {
    case QImage::Format_Indexed8: each([&](int x) { putIndex(scan[x]); }); break;
    case QImage::Format_Mono: each([&](int x) { putIndex((scan[x >> 3] >> (7 - (x & 7))) & 1u); }); break;
    case QImage::Format_MonoLSB: each([&](int x) { putIndex((scan[x >> 3] >> (x & 7)) & 1u); }); break;
    default: {  // RGB32 / ARGB32: 0xAARRGGBB words
        const QRgb* pixels = reinterpret_cast<const QRgb*>(scan);
        const bool opaque = format == QImage::Format_RGB32;
        each([&](int x) {
            const QRgb p = pixels[x];
            put(static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qGreen(p)),
                static_cast<std::uint8_t>(qRed(p)), opaque ? 255 : static_cast<std::uint8_t>(qAlpha(p)));
        });
        break;
    }
    }
    toSrgb_.convert(bgr, count);
    if (usesAlpha_) CompositeOnWhite(bgr, alpha_.data(), static_cast<std::size_t>(count));
    return {};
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
