#include "imaging/loading/SmoothJpeg.h"

#include "imaging/SmoothScale.h"
#include "imaging/loading/ColourProfile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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

    const BandWork upper = [&](JpegReader& reader) {
        scaler.keepFittedRows(0, split);
        return DecodeBand(reader, colours, scaler, out);
    };
    const BandWork lower = [&](JpegReader& reader) {
        SmoothScaler below(reader.outputWidth(), reader.outputHeight(), geometry, eighths, 8);
        below.keepFittedRows(split, fitH);
        return DecodeBand(reader, colours, below, out);
    };
    // The two bands write disjoint rows of `out`; where no second reader can
    // be had, one does it all.
    if (std::optional<std::string> both = DecodeInTwoBands(jpeg, reopen, eighths, upper, lower)) return *both;
    return DecodeBand(jpeg, colours, scaler, out);
}

}  // namespace tavolet::loading
