#include "imaging/PictureLoader.h"

#include "imaging/Fit.h"
#include "imaging/loading/BmpReader.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"

#include <algorithm>
#include <exception>
#include <new>
#include <vector>

namespace tavolet {

namespace {

using namespace loading;

// The whole picture is taken in two steps: rows worth this many bytes first,
// the full size only once they have decoded. A short file that claims a huge
// picture thus fails before the big allocation.
constexpr std::int64_t kFirstStepBytes = 16ll << 20;

std::string DecodeWholeJpeg(JpegReader& jpeg, Bitmap& out) {
    const int width = jpeg.width();
    const int height = jpeg.height();
    if (std::string reason = jpeg.start(); !reason.empty()) return reason;
    const std::int64_t rowBytes = static_cast<std::int64_t>(width) * 3;
    const int firstRows = static_cast<int>(std::clamp<std::int64_t>(kFirstStepBytes / rowBytes, 1, height));
    out.resize(width, firstRows);
    for (int y = 0; y < height; ++y) {
        if (y == out.height()) out.resize(width, height);
        if (!jpeg.readRow(out.row(y))) return jpeg.failure();
    }
    return {};
}

// Only the rows that the fitting samples are decoded; the others are passed
// over, and decoding stops after the last sampled row.
std::string DecodeFittedJpeg(JpegReader& jpeg, const DeviceInfo& device, Bitmap& out) {
    const int srcW = jpeg.width();
    const int srcH = jpeg.height();
    const FitSize fit = FittedSize(srcW, srcH, device);
    out = Bitmap(fit.width, fit.height);
    if (out.empty()) return {};
    if (std::string reason = jpeg.start(); !reason.empty()) return reason;

    // Without horizontal scaling the rows go straight into the result.
    const bool sameColumns = fit.width == srcW;
    std::vector<std::uint8_t> row;
    std::vector<std::size_t> columnOffset;
    if (!sameColumns) {
        row.resize(static_cast<std::size_t>(srcW) * 3);
        columnOffset.resize(static_cast<std::size_t>(fit.width));
        for (int x = 0; x < fit.width; ++x) {
            columnOffset[static_cast<std::size_t>(x)] =
                static_cast<std::size_t>(FitSourceIndex(x, srcW, fit.width, srcW)) * 3;
        }
    }
    for (int y = 0; y < fit.height; ++y) {
        const int sy = FitSourceIndex(y, srcW, fit.width, srcH);
        if (!jpeg.skipRows(sy - jpeg.nextRow())) return jpeg.failure();
        std::uint8_t* dst = out.row(y);
        if (sameColumns) {
            if (!jpeg.readRow(dst)) return jpeg.failure();
            continue;
        }
        if (!jpeg.readRow(row.data())) return jpeg.failure();
        for (const std::size_t offset : columnOffset) {
            dst[0] = row[offset];
            dst[1] = row[offset + 1];
            dst[2] = row[offset + 2];
            dst += 3;
        }
    }
    return {};
}

std::string LoadJpeg(std::FILE* file, const DeviceInfo* device, Bitmap& out) {
    JpegReader jpeg(file);
    if (std::string reason = jpeg.readHeader(); !reason.empty()) return reason;
    return device ? DecodeFittedJpeg(jpeg, *device, out) : DecodeWholeJpeg(jpeg, out);
}

std::string LoadBmp(std::FILE* file, const DeviceInfo* device, Bitmap& out) {
    QImage image;
    if (std::string reason = ReadBmp(file, image, device); !reason.empty()) return reason;
    // Qt has the whole picture; it is sampled from there without a full
    // 24-bit copy in between.
    if (device) {
        const FitSize fit = FittedSize(image.width(), image.height(), *device);
        out = Bitmap(fit.width, fit.height);
    } else {
        out = Bitmap(image.width(), image.height());
    }
    if (!SampleImage(image, out)) return std::string(kReasonNoMemory);
    return {};
}

PictureResult Load(const std::filesystem::path& path, const DeviceInfo* device) {
    PictureResult result;
    std::string reason;
    try {
        const FileHandle file = OpenPictureFile(path, reason);
        if (file) {
            reason = IsBmpName(path) ? LoadBmp(file.get(), device, result.bitmap)
                                     : LoadJpeg(file.get(), device, result.bitmap);
        }
    } catch (const std::bad_alloc&) {
        reason = kReasonNoMemory;
    } catch (const std::exception&) {
        reason = kReasonDamaged;
    }
    if (!reason.empty()) {
        result.bitmap = Bitmap();
        result.error = ReadFailure(path, reason);
    }
    return result;
}

}  // namespace

PictureResult LoadPictureFile(const std::filesystem::path& path) { return Load(path, nullptr); }

PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device) {
    return Load(path, &device);
}

}  // namespace tavolet
