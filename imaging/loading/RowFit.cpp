#include "imaging/loading/RowFit.h"

#include "imaging/SmoothScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tavolet::loading {

namespace {

// Upright rows of a turned picture are gathered this many bytes at a time.
constexpr std::size_t kBandBytes = 16u << 20;

int Flipped(int i, int size, bool flip) { return flip ? size - 1 - i : i; }

// Nearest sampling: each stored row the plan takes is read once, only at
// the columns it samples.
std::string FitByPlan(StoredRows& rows, const FitPlan& plan, Bitmap& out) {
    out = Bitmap(plan.width, plan.height);
    if (out.empty()) return {};
    std::vector<std::uint8_t> line(plan.storedColumn.size() * 3);
    const std::span<const int> columns =
        plan.rowsAsStored ? std::span<const int>() : std::span<const int>(plan.storedColumn);
    int lineRow = -1;
    for (const FitPlan::Line& planned : plan.lines) {
        if (planned.storedRow != lineRow) {
            if (std::string reason = rows.read(planned.storedRow, columns, line.data()); !reason.empty()) {
                return reason;
            }
            lineRow = planned.storedRow;
        }
        const std::size_t target = static_cast<std::size_t>(planned.target);
        if (!plan.transpose) {
            std::memcpy(out.row(planned.target), line.data(), line.size());
            continue;
        }
        // The line is a column of the result.
        std::uint8_t* dst = out.data() + target * 3;
        for (std::size_t i = 0; i < line.size(); i += 3, dst += out.rowBytes()) std::memcpy(dst, line.data() + i, 3);
    }
    return {};
}

// The smooth fit of an upright picture, its rows streamed into the scaler.
std::string SmoothUpright(StoredRows& rows, const FitGeometry& geometry, Bitmap& out) {
    out = Bitmap(geometry.size.width, geometry.size.height);
    if (out.empty()) return {};
    SmoothScaler scaler(rows.width(), rows.height(), geometry);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rows.width()) * 3);
    while (!scaler.done()) {
        if (std::string reason = rows.read(scaler.nextRow(), {}, row.data()); !reason.empty()) return reason;
        scaler.addRow(row.data(), out);
    }
    return {};
}

}  // namespace

std::string SmoothFitTurned(StoredRows& rows, Orientation o, const FitGeometry& geometry, int reduceNum, int reduceDen,
                            Bitmap& out) {
    out = Bitmap(geometry.size.width, geometry.size.height);
    if (out.empty()) return {};
    const int storedW = rows.width();
    const int storedH = rows.height();
    const FitSize upright = UprightSize(storedW, storedH, o);
    SmoothScaler scaler(upright.width, upright.height, geometry, reduceNum, reduceDen);
    const std::size_t uprightRowBytes = static_cast<std::size_t>(upright.width) * 3;
    if (!o.transpose) {
        std::vector<int> columns;
        if (o.flipX) {
            for (int x = storedW - 1; x >= 0; --x) columns.push_back(x);
        }
        std::vector<std::uint8_t> row(uprightRowBytes);
        while (!scaler.done()) {
            const int storedRow = Flipped(scaler.nextRow(), storedH, o.flipY);
            if (std::string reason = rows.read(storedRow, columns, row.data()); !reason.empty()) return reason;
            scaler.addRow(row.data(), out);
        }
        return {};
    }
    // Transposed: an upright row is a stored column, an upright column a
    // stored row. A band of upright rows takes one pass over the stored rows.
    const int bandRows = static_cast<int>(std::clamp<std::size_t>(
        kBandBytes / std::max<std::size_t>(uprightRowBytes, 1), 1, static_cast<std::size_t>(upright.height)));
    std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows) * uprightRowBytes);
    std::vector<std::uint8_t> gathered(static_cast<std::size_t>(bandRows) * 3);
    std::vector<int> columns;
    while (!scaler.done()) {
        const int first = scaler.nextRow();
        const int count = std::min(bandRows, scaler.endRow() - first);
        columns.clear();
        for (int k = 0; k < count; ++k) columns.push_back(Flipped(first + k, storedW, o.flipX));
        for (int storedRow = 0; storedRow < storedH; ++storedRow) {
            if (std::string reason = rows.read(storedRow, columns, gathered.data()); !reason.empty()) return reason;
            const std::size_t column = static_cast<std::size_t>(Flipped(storedRow, storedH, o.flipY)) * 3;
            for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
                std::memcpy(band.data() + k * uprightRowBytes + column, gathered.data() + k * 3, 3);
            }
        }
        for (int k = 0; k < count; ++k) scaler.addRow(band.data() + static_cast<std::size_t>(k) * uprightRowBytes, out);
    }
    return {};
}

namespace {

// A turned picture whose rows come in order only: held whole when small
// enough, otherwise averaged down by a whole factor while it streams.
std::string SmoothTurnedInOrder(StoredRows& rows, Orientation o, const FitGeometry& geometry, std::int64_t heldBytes,
                                Bitmap& out) {
    const int width = rows.width();
    const int height = rows.height();
    const double bytes = static_cast<double>(width) * height * 3;
    const double room = static_cast<double>(std::max<std::int64_t>(heldBytes, 1));
    const int reduce = bytes <= room ? 1 : std::max(2, static_cast<int>(std::ceil(std::sqrt(bytes / room))));
    FitGeometry reduction;
    reduction.size = {static_cast<int>((static_cast<std::int64_t>(width) + reduce - 1) / reduce),
                      static_cast<int>((static_cast<std::int64_t>(height) + reduce - 1) / reduce)};
    reduction.sourceSpan = reduce;
    reduction.fittedSpan = 1;
    Bitmap held(reduction.size.width, reduction.size.height);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    if (reduce == 1) {
        for (int y = 0; y < height; ++y) {
            if (std::string reason = rows.read(y, {}, held.row(y)); !reason.empty()) return reason;
        }
    } else {
        SmoothScaler scaler(width, height, reduction);
        while (!scaler.done()) {
            if (std::string reason = rows.read(scaler.nextRow(), {}, row.data()); !reason.empty()) return reason;
            scaler.addRow(row.data(), held);
        }
    }
    row = {};
    HeldRows heldRows(held);
    return SmoothFitTurned(heldRows, o, geometry, 1, reduce, out);
}

}  // namespace

std::string HeldRows::read(int y, std::span<const int> columns, std::uint8_t* bgr) {
    const std::uint8_t* row = picture_.row(y);
    if (columns.empty()) {
        std::memcpy(bgr, row, picture_.rowBytes());
        return {};
    }
    for (const int column : columns) {
        std::memcpy(bgr, row + static_cast<std::size_t>(column) * 3, 3);
        bgr += 3;
    }
    return {};
}

std::string FitRows(StoredRows& rows, Orientation orientation, const DeviceInfo* device, const FitOptions& options,
                    Bitmap& out, std::int64_t heldBytes) {
    const int width = rows.width();
    const int height = rows.height();
    if (!device) return FitByPlan(rows, PlanWhole(width, height, orientation), out);
    if (options == FitOptions{}) return FitByPlan(rows, PlanFit(width, height, orientation, *device), out);
    const FitSize upright = UprightSize(width, height, orientation);
    const FitGeometry geometry = FitGeometryFor(upright.width, upright.height, *device, options.mode);
    if (options.scale == ScaleMethod::nearest) {
        return FitByPlan(rows, PlanNearest(width, height, orientation, geometry), out);
    }
    if (orientation == Orientation{}) return SmoothUpright(rows, geometry, out);
    if (rows.anyOrder()) return SmoothFitTurned(rows, orientation, geometry, 1, 1, out);
    return SmoothTurnedInOrder(rows, orientation, geometry, heldBytes, out);
}

}  // namespace tavolet::loading
