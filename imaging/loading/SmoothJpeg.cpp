#include "imaging/loading/SmoothJpeg.h"

#include "imaging/SmoothScale.h"
#include "imaging/loading/ColourProfile.h"
#include "imaging/loading/LoadText.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <future>
#include <system_error>
#include <vector>

namespace tavolet::loading {

namespace {

// The share of fitted rows the first reader takes. The second one first
// passes over the rows above its band, which costs about half of decoding
// them; this share evens out the two on a detailed photo (measured on the
// 24-megapixel one of the loading benchmark).
constexpr double kUpperShare = 0.70;

// Feeds the scaler every row it needs from `jpeg` (started, at the scaler's
// scale), in sRGB, and leaves its fitted rows in `out`.
std::string DecodeBand(JpegReader& jpeg, const Colours& colours, SmoothScaler& scaler, Bitmap& out) {
    SrgbRowConverter toSrgb(colours.icc, colours.model);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(jpeg.outputWidth()) * 3);
    if (!jpeg.skipRows(scaler.firstRow() - jpeg.nextRow())) return jpeg.failure();
    while (!scaler.done()) {
        if (!jpeg.readRow(row.data())) return jpeg.failure();
        toSrgb.convert(row.data(), jpeg.outputWidth());
        scaler.addRow(row.data(), out);
    }
    return {};
}

// What the second reader must find to be reading the same picture.
struct Sizes {
    int width = 0;
    int height = 0;
    bool gray = false;
    int outputWidth = 0;
    int outputHeight = 0;
};

// The second reader's part: the file once more, which must still be the
// picture the first reader sees.
std::string DecodeLowerBand(std::FILE* file, const Sizes& first, const Colours& colours, const FitGeometry& geometry,
                            int eighths, int firstFitted, Bitmap& out) {
    std::string reason;
    JpegReader jpeg(file);
    if (reason = jpeg.readHeader(); !reason.empty()) return reason;
    if (jpeg.width() != first.width || jpeg.height() != first.height || jpeg.isGray() != first.gray) {
        return std::string(kReasonReadError);
    }
    jpeg.setScale(eighths);
    if (reason = jpeg.start(); !reason.empty()) return reason;
    if (jpeg.outputWidth() != first.outputWidth || jpeg.outputHeight() != first.outputHeight) {
        return std::string(kReasonReadError);
    }
    SmoothScaler scaler(jpeg.outputWidth(), jpeg.outputHeight(), geometry, eighths, 8);
    scaler.keepFittedRows(firstFitted, geometry.size.height);
    return DecodeBand(jpeg, colours, scaler, out);
}

}  // namespace

int DctEighths(const FitGeometry& geometry) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        // eighths / 8 × sourceSpan / fittedSpan ≥ 2
        if (static_cast<double>(eighths) * static_cast<double>(geometry.sourceSpan) >=
            16.0 * static_cast<double>(geometry.fittedSpan)) {
            return eighths;
        }
    }
    return 8;
}

int SmoothJpegBands(const JpegReader& jpeg) {
    return jpeg.skipsCheaply() ? SmoothFitBands(static_cast<std::int64_t>(jpeg.width()) * jpeg.height()) : 1;
}

std::string DecodeSmoothJpeg(JpegReader& jpeg, const Reopen& reopen, const Colours& colours,
                             const FitGeometry& geometry, int bands, Bitmap& out) {
    out = Bitmap(geometry.size.width, geometry.size.height);
    if (out.empty()) return {};
    const int eighths = DctEighths(geometry);
    jpeg.setScale(eighths);
    if (std::string reason = jpeg.start(); !reason.empty()) return reason;
    SmoothScaler scaler(jpeg.outputWidth(), jpeg.outputHeight(), geometry, eighths, 8);
    const int fitH = geometry.size.height;
    const int split = bands > 1 && fitH > 1 ? std::clamp(static_cast<int>(fitH * kUpperShare), 1, fitH - 1) : fitH;
    if (split == fitH) return DecodeBand(jpeg, colours, scaler, out);

    // The second reader opens the file before any work is shared out: where
    // it cannot, one reader does it all.
    std::string unopened;
    const FileHandle second = reopen ? reopen(unopened) : FileHandle();
    if (!second) return DecodeBand(jpeg, colours, scaler, out);
    // The two bands write disjoint rows of `out`.
    const Sizes sizes{jpeg.width(), jpeg.height(), jpeg.isGray(), jpeg.outputWidth(), jpeg.outputHeight()};
    std::future<std::string> lower;
    try {
        lower = std::async(std::launch::async, DecodeLowerBand, second.get(), sizes, std::cref(colours),
                           std::cref(geometry), eighths, split, std::ref(out));
    } catch (const std::system_error&) {
        return DecodeBand(jpeg, colours, scaler, out);  // no thread to be had: one band
    }
    scaler.keepFittedRows(0, split);
    const std::string upper = DecodeBand(jpeg, colours, scaler, out);
    if (upper.empty()) return lower.get();
    // The upper band's reason comes first, whatever happened below.
    try {
        lower.get();
    } catch (const std::exception&) {
    }
    return upper;
}

}  // namespace tavolet::loading
