#include "imaging/Fit.h"

#include "imaging/SmoothScale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace tavolet {

namespace {

// Catalogue sizes may be anything a 32-bit field holds; positions derived from
// them are kept in int range instead of wrapping.
int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

FitSize FittedSize(int srcW, int srcH, const DeviceInfo& device) {
    std::int64_t fitW = std::max(srcW, 0);
    std::int64_t fitH = std::max(srcH, 0);
    if (device.width < fitW) {
        fitH = fitW == 0 ? 0 : static_cast<std::int64_t>(device.width) * fitH / fitW;
        fitW = device.width;
    }
    if (device.height < fitH) fitH = device.height;
    fitW = std::max<std::int64_t>(fitW, 0);
    fitH = std::max<std::int64_t>(fitH, 0);
    // Sampling divides by the width: nothing can be sampled for a zero width.
    if (fitW == 0) fitH = 0;
    return FitSize{static_cast<int>(fitW), static_cast<int>(fitH)};
}

WidthFitLoss WidthFitLossFor(int srcW, int srcH, const DeviceInfo& device) {
    WidthFitLoss loss;
    if (srcW <= 0 || srcH <= 0 || device.width <= 0 || device.height <= 0) return loss;
    loss.fitted = FittedSize(srcW, srcH, device);
    // The picture's height on the screen before the cut; the products stay
    // within 64 bits for any sizes that ints hold.
    const std::int64_t fullHeight = std::int64_t{srcH} * loss.fitted.width / srcW;
    const std::int64_t cut = fullHeight - loss.fitted.height;
    const std::int64_t screen = std::int64_t{device.width} * device.height;
    const std::int64_t covered = std::int64_t{loss.fitted.width} * loss.fitted.height;
    if (10 * cut > fullHeight) {
        loss.kind = WidthFitLoss::Kind::cut;
        loss.cutPercent = static_cast<int>(100 * cut / fullHeight);
    } else if (covered <= (screen - 1) / 10) {  // covered × 10 < screen
        loss.kind = WidthFitLoss::Kind::small;
    }
    return loss;
}

int FitSourceIndex(int i, int srcW, int fitW, int srcLimit) {
    if (fitW <= 0 || srcLimit <= 0) return 0;
    const std::int64_t index = static_cast<std::int64_t>(i) * srcW / fitW;
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, srcLimit - 1));
}

Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device) {
    const int srcW = picture.width();
    const int srcH = picture.height();
    const FitSize fit = FittedSize(srcW, srcH, device);
    Bitmap fitted(fit.width, fit.height);
    if (fitted.empty()) return fitted;

    // Byte offset of each fitted column's source pixel, worked out once.
    std::vector<std::size_t> sourceOffset(static_cast<std::size_t>(fit.width));
    for (int x = 0; x < fit.width; ++x) {
        sourceOffset[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(FitSourceIndex(x, srcW, fit.width, srcW)) * 3;
    }
    const bool sameColumns = fit.width == srcW;
    for (int y = 0; y < fit.height; ++y) {
        const std::uint8_t* src = picture.row(FitSourceIndex(y, srcW, fit.width, srcH));
        std::uint8_t* dst = fitted.row(y);
        if (sameColumns) {
            std::memcpy(dst, src, fitted.rowBytes());
            continue;
        }
        for (int x = 0; x < fit.width; ++x, dst += 3) {
            const std::uint8_t* px = src + sourceOffset[static_cast<std::size_t>(x)];
            dst[0] = px[0];
            dst[1] = px[1];
            dst[2] = px[2];
        }
    }
    return fitted;
}

FitGeometry FitGeometryFor(int srcW, int srcH, const DeviceInfo& device, FitMode mode) {
    FitGeometry g;
    if (mode == FitMode::width) {
        g.size = FittedSize(srcW, srcH, device);
        if (g.size.width > 0) {
            g.sourceSpan = srcW;
            g.fittedSpan = g.size.width;
        }
        g.place = CenteredPlacement(g.size.width, g.size.height, device);
        return g;
    }
    const std::int64_t w = srcW;
    const std::int64_t h = srcH;
    const std::int64_t screenW = device.width;
    const std::int64_t screenH = device.height;
    if (w <= 0 || h <= 0 || screenW <= 0 || screenH <= 0) return g;

    // Whole takes the side that runs out of room first, fill the other one.
    const bool widthLimits = w * screenH >= h * screenW;
    const bool byWidth = mode == FitMode::whole ? widthLimits : !widthLimits;
    std::int64_t scaledW = screenW;
    std::int64_t scaledH = screenH;
    if (byWidth) {
        scaledH = std::max<std::int64_t>(1, h * screenW / w);
        g.sourceSpan = w;
        g.fittedSpan = screenW;
    } else {
        scaledW = std::max<std::int64_t>(1, w * screenH / h);
        g.sourceSpan = h;
        g.fittedSpan = screenH;
    }
    const std::int64_t fitW = std::min(scaledW, screenW);
    const std::int64_t fitH = std::min(scaledH, screenH);
    g.size = FitSize{static_cast<int>(fitW), static_cast<int>(fitH)};
    g.offsetX = (scaledW - fitW) / 2;
    g.offsetY = (scaledH - fitH) / 2;
    g.place = CenteredPlacement(g.size.width, g.size.height, device);
    return g;
}

// i is at most a scaled side, and a scaled side times sourceSpan is about a
// source side times fittedSpan: both int-sized, so the product fits 64 bits.
int NearestSourceIndex(std::int64_t i, const FitGeometry& geometry, int limit) {
    if (geometry.fittedSpan <= 0 || limit <= 0) return 0;
    const std::int64_t index = i * geometry.sourceSpan / geometry.fittedSpan;
    return static_cast<int>(std::clamp<std::int64_t>(index, 0, limit - 1));
}

std::vector<std::size_t> NearestColumnOffsets(const FitGeometry& geometry, int sourceWidth) {
    std::vector<std::size_t> offsets(static_cast<std::size_t>(std::max(geometry.size.width, 0)));
    for (std::size_t x = 0; x < offsets.size(); ++x) {
        offsets[x] = static_cast<std::size_t>(
                         NearestSourceIndex(static_cast<std::int64_t>(x) + geometry.offsetX, geometry, sourceWidth)) *
                     3;
    }
    return offsets;
}

void CopyNearestRow(const std::uint8_t* source, std::span<const std::size_t> offsets, std::uint8_t* fitted) {
    for (const std::size_t offset : offsets) {
        fitted[0] = source[offset];
        fitted[1] = source[offset + 1];
        fitted[2] = source[offset + 2];
        fitted += 3;
    }
}

Bitmap NearestFit(const Bitmap& picture, const FitGeometry& geometry) {
    Bitmap fitted(geometry.size.width, geometry.size.height);
    if (fitted.empty() || picture.empty() || geometry.fittedSpan <= 0) return fitted;
    const std::vector<std::size_t> sourceOffset = NearestColumnOffsets(geometry, picture.width());
    for (int y = 0; y < fitted.height(); ++y) {
        CopyNearestRow(picture.row(NearestSourceIndex(y + geometry.offsetY, geometry, picture.height())), sourceOffset,
                       fitted.row(y));
    }
    return fitted;
}

Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device, const FitOptions& options) {
    if (options.scale == ScaleMethod::nearest && options.mode == FitMode::width) return FitPicture(picture, device);
    const FitGeometry geometry = FitGeometryFor(picture.width(), picture.height(), device, options.mode);
    if (options.scale == ScaleMethod::nearest) return NearestFit(picture, geometry);
    return SmoothFit(picture, geometry);
}

Placement CenteredPlacement(int fitW, int fitH, const DeviceInfo& device) {
    return Placement{SaturateToInt((static_cast<std::int64_t>(device.width) - fitW) / 2),
                     SaturateToInt((static_cast<std::int64_t>(device.height) - fitH) / 2)};
}

Placement ClampPlacement(Placement wanted, int imageW, int imageH, const DeviceInfo& device) {
    std::int64_t left = wanted.left;
    std::int64_t top = wanted.top;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    // The right and bottom clamps come last and win for an image larger than
    // the screen, leaving it at a negative place.
    if (left + imageW > device.width) left = static_cast<std::int64_t>(device.width) - imageW;
    if (top + imageH > device.height) top = static_cast<std::int64_t>(device.height) - imageH;
    return Placement{SaturateToInt(left), SaturateToInt(top)};
}

}  // namespace tavolet
