#include "imaging/Orientation.h"

#include <algorithm>

namespace tavolet {

namespace {

constexpr Orientation kByExif[8] = {
    {false, false, false},  // 1
    {false, true, false},   // 2
    {false, true, true},    // 3
    {false, false, true},   // 4
    {true, false, false},   // 5
    {true, false, true},    // 6
    {true, true, true},     // 7
    {true, true, false},    // 8
};

// Stored index of upright index `i` along an axis of `size` pixels.
int Flipped(int i, int size, bool flip) { return flip ? size - 1 - i : i; }

// `uprightX` and `uprightY` give the upright column and row that result
// column x and row y take.
template <typename UprightX, typename UprightY>
FitPlan MakePlan(int storedW, int storedH, Orientation o, int fitW, int fitH, UprightX uprightX, UprightY uprightY,
                 bool sameScale) {
    FitPlan plan;
    plan.width = fitW;
    plan.height = fitH;
    plan.transpose = o.transpose;
    // An empty result keeps its size (a flat picture fits to fitW × 0).
    if (fitW <= 0 || fitH <= 0) return plan;
    const int lineCount = o.transpose ? fitW : fitH;
    const int lineLength = o.transpose ? fitH : fitW;
    plan.lines.reserve(static_cast<std::size_t>(lineCount));
    for (int t = 0; t < lineCount; ++t) {
        const int upright = o.transpose ? uprightX(t) : uprightY(t);
        plan.lines.push_back({Flipped(upright, storedH, o.flipY), t});
    }
    // The sampled upright index grows with t, so the stored rows run one way:
    // down, or up when flipped.
    if (o.flipY) std::reverse(plan.lines.begin(), plan.lines.end());
    plan.storedColumn.resize(static_cast<std::size_t>(lineLength));
    for (int i = 0; i < lineLength; ++i) {
        const int upright = o.transpose ? uprightY(i) : uprightX(i);
        plan.storedColumn[static_cast<std::size_t>(i)] = Flipped(upright, storedW, o.flipX);
    }
    plan.rowsAsStored = !o.transpose && !o.flipX && sameScale && fitW == storedW;
    return plan;
}

// The width fit's plan: fitW × fitH of the upright uprightW × uprightH.
FitPlan MakeWidthPlan(int storedW, int storedH, Orientation o, int fitW, int fitH, int uprightW, int uprightH) {
    return MakePlan(
        storedW, storedH, o, fitW, fitH, [&](int x) { return FitSourceIndex(x, uprightW, fitW, uprightW); },
        [&](int y) { return FitSourceIndex(y, uprightW, fitW, uprightH); }, true);
}

}  // namespace

Orientation OrientationFromExif(int value) {
    if (value < 1 || value > 8) return {};
    return kByExif[value - 1];
}

int ExifValue(Orientation orientation) {
    for (int i = 0; i < 8; ++i) {
        if (kByExif[i] == orientation) return i + 1;
    }
    return 1;
}

Orientation TurnedClockwise(Orientation o, int quarterTurns) {
    int turns = quarterTurns % 4;
    if (turns < 0) turns += 4;
    for (int i = 0; i < turns; ++i) {
        // Upright' (px, py) is upright (py, UH-1-px): the transpose toggles,
        // and the axis that now runs against the stored one flips.
        o = o.transpose ? Orientation{false, !o.flipX, o.flipY} : Orientation{true, o.flipX, !o.flipY};
    }
    return o;
}

FitSize UprightSize(int storedW, int storedH, Orientation orientation) {
    return orientation.transpose ? FitSize{storedH, storedW} : FitSize{storedW, storedH};
}

FitPlan PlanFit(int storedW, int storedH, Orientation orientation, const DeviceInfo& device) {
    const FitSize upright = UprightSize(storedW, storedH, orientation);
    const FitSize fit = FittedSize(upright.width, upright.height, device);
    return MakeWidthPlan(storedW, storedH, orientation, fit.width, fit.height, upright.width, upright.height);
}

FitPlan PlanWhole(int storedW, int storedH, Orientation orientation) {
    const FitSize upright = UprightSize(std::max(storedW, 0), std::max(storedH, 0), orientation);
    return MakeWidthPlan(storedW, storedH, orientation, upright.width, upright.height, upright.width, upright.height);
}

FitPlan PlanNearest(int storedW, int storedH, Orientation orientation, const FitGeometry& geometry) {
    const FitSize upright = UprightSize(storedW, storedH, orientation);
    return MakePlan(
        storedW, storedH, orientation, geometry.size.width, geometry.size.height,
        [&](int x) { return NearestSourceIndex(x + geometry.offsetX, geometry, upright.width); },
        [&](int y) { return NearestSourceIndex(y + geometry.offsetY, geometry, upright.height); },
        geometry.sourceSpan == geometry.fittedSpan && geometry.offsetX == 0);
}

void PutLine(const FitPlan& plan, const FitPlan::Line& line, const std::uint8_t* storedRow, int channels,
             std::uint8_t* out, std::size_t outRowBytes) {
    const std::size_t pixel = static_cast<std::size_t>(channels);
    // Without transpose the line is a result row; with it, a column.
    std::uint8_t* dst = plan.transpose ? out + static_cast<std::size_t>(line.target) * pixel
                                       : out + static_cast<std::size_t>(line.target) * outRowBytes;
    const std::size_t step = plan.transpose ? outRowBytes : pixel;
    for (const int column : plan.storedColumn) {
        const std::uint8_t* src = storedRow + static_cast<std::size_t>(column) * pixel;
        for (std::size_t c = 0; c < pixel; ++c) dst[c] = src[c];
        dst += step;
    }
}

Bitmap Upright(const Bitmap& stored, Orientation orientation) {
    if (orientation == Orientation{}) return stored;
    const FitPlan plan = PlanWhole(stored.width(), stored.height(), orientation);
    Bitmap out(plan.width, plan.height);
    if (out.empty()) return out;
    for (const FitPlan::Line& line : plan.lines) {
        PutLine(plan, line, stored.row(line.storedRow), 3, out.data(), out.rowBytes());
    }
    return out;
}

Bitmap FitPicture(const Bitmap& picture, const DeviceInfo& device, Orientation orientation) {
    if (orientation == Orientation{}) return FitPicture(picture, device);
    const FitPlan plan = PlanFit(picture.width(), picture.height(), orientation, device);
    Bitmap out(plan.width, plan.height);
    if (out.empty()) return out;
    for (const FitPlan::Line& line : plan.lines) {
        PutLine(plan, line, picture.row(line.storedRow), 3, out.data(), out.rowBytes());
    }
    return out;
}

}  // namespace tavolet
