#include "imaging/loading/WebpReader.h"

#include "imaging/Orientation.h"
#include "imaging/loading/Exif.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/QtReading.h"
#include "imaging/loading/RowFit.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <webp/decode.h>

namespace tavolet::loading {

namespace {

// Enough of the start of a WebP file for its size and features.
constexpr std::size_t kHeaderBytes = 64;
// The largest colour profile taken from an ICCP chunk.
constexpr std::size_t kMaxProfileBytes = 4u << 20;

std::int64_t Ceiling(std::int64_t value, std::int64_t by) { return (value + by - 1) / by; }

}  // namespace

std::optional<std::string> LoadLargeWebp(std::FILE* file, const DeviceInfo* device, const FitOptions& options,
                                         int quarterTurns, Bitmap& out, FitSize& size) {
    std::uint8_t head[kHeaderBytes];
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    if (!SeekTo(file, 0)) return std::string(kReasonReadError);
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(head, got, &features) != VP8_STATUS_OK) return std::nullopt;
    const std::int64_t width = features.width;
    const std::int64_t height = features.height;
    // Qt holds 4 bytes a pixel: within the bound it reads the picture.
    if (width * height * 4 <= kDecodeMemoryBytes) return std::nullopt;
    if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
    // A lossless picture and an animation's canvas are held whole by libwebp itself.
    if (!device || features.has_animation || features.format == 2) {
        return TooMuchMemoryReason(width, height, width * height * 4);
    }
    const std::int64_t fileSize = OpenFileSize(file);
    if (fileSize <= 0) return std::string(kReasonReadError);
    if (fileSize > kDecodeMemoryBytes / 2) return TooMuchMemoryReason(width, height, fileSize * 2);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return std::string(kReasonReadError);

    const ReadAt read = [&bytes](std::uint64_t offset, std::span<std::uint8_t> to) {
        if (offset > bytes.size() || to.size() > bytes.size() - offset) return false;
        if (!to.empty()) std::memcpy(to.data(), bytes.data() + offset, to.size());
        return true;
    };
    const Orientation orientation =
        TurnedClockwise(OrientationFromExif(ExifOrientation(WebpExifBlock(read, bytes.size()))), quarterTurns);
    const std::vector<std::uint8_t> icc = WebpChunk(read, bytes.size(), "ICCP", kMaxProfileBytes);

    // libwebp scales down by a whole factor: at least twice the fitted size
    // where that leaves room beside the file and libwebp's own alpha plane.
    const FitSize upright = UprightSize(static_cast<int>(width), static_cast<int>(height), orientation);
    size = upright;
    const FitGeometry geometry = FitGeometryFor(upright.width, upright.height, *device, options.mode);
    const double factor = static_cast<double>(geometry.sourceSpan) / static_cast<double>(geometry.fittedSpan);
    std::int64_t reduce = std::max<std::int64_t>(2, static_cast<std::int64_t>(std::floor(factor / 2)));
    const std::int64_t fixed = fileSize + (features.has_alpha ? width * height : 0);
    auto needed = [&] { return Ceiling(width, reduce) * Ceiling(height, reduce) * 4 + fixed; };
    while (needed() > kDecodeMemoryBytes && reduce < std::max(width, height)) ++reduce;
    if (needed() > kDecodeMemoryBytes) return TooMuchMemoryReason(width, height, needed());
    const int scaledW = static_cast<int>(Ceiling(width, reduce));
    const int scaledH = static_cast<int>(Ceiling(height, reduce));

    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return std::string(kReasonNoMemory);
    config.options.use_scaling = 1;
    config.options.scaled_width = scaledW;
    config.options.scaled_height = scaledH;
    // Qt's 32-bit colours as bytes in memory.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    config.output.colorspace = MODE_BGRA;
#else
    config.output.colorspace = MODE_ARGB;
#endif
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(scaledW) * static_cast<std::size_t>(scaledH) * 4);
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.data();
    config.output.u.RGBA.stride = scaledW * 4;
    config.output.u.RGBA.size = pixels.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status == VP8_STATUS_OUT_OF_MEMORY) return std::string(kReasonNoMemory);
    if (status != VP8_STATUS_OK) return std::string(kReasonDamaged);
    bytes = {};

    const QImage image(pixels.data(), scaledW, scaledH, scaledW * 4, QImage::Format_ARGB32);
    QtImageRows rows(image, icc, features.has_alpha != 0);
    return SmoothFitTurned(rows, orientation, geometry, 1, static_cast<int>(reduce), out);
}

}  // namespace tavolet::loading
