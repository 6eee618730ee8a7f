#include "imaging/MeasuringBlock.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MeasuredGrays.h"
#include "imaging/Framebuffer.h"
#include "imaging/GlyphFont.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavolet {

namespace {

// The code's cells lie between these parts of the way from one top finder
// to the other; the finders and their white rings stay clear of them while
// the span is at least kMinCodeSpanModules.
constexpr double kCodeFrom = 0.15;
constexpr double kCodeTo = 0.85;
constexpr int kMinCodeSpanModules = 30;

std::uint32_t CheckOf(std::uint32_t payload) { return ((payload * 0x9E3779B1u) >> 28) & 0xFu; }

void Fill(LevelPicture& picture, const ScreenRect& r, int level) {
    FillLevels(picture, r.left, r.top, r.width, r.height, static_cast<std::uint8_t>(level));
}

// How the patches lie: so many to a row, each level once or twice, patches
// and the white between them as wide as each other with white at both ends.
struct Grid {
    int columns = 0;
    int copies = 0;
    int patchWidth = 0;
    int rowHeight = 0;
    // The patch's smaller side (a row's height less its gaps).
    int size() const { return std::min(patchWidth, rowHeight * 3 / 4); }
};

// The grid of `count` levels whose patches come out largest in `width` ×
// `height`, each level twice; once only where twice leaves them too small.
// Two black patches far apart give the black across the block, unbiased by
// blur, which the finders' thin white rings are not.
Grid LargestGrid(int count, int width, int height) {
    constexpr int kSmallestTwice = 10;
    const auto best = [&](int copies) {
        Grid chosen;
        for (int columns = std::min(count, 4); columns <= std::min(count, 16); columns *= 2) {
            Grid grid{columns, copies, width / (2 * columns + 1), 0};
            grid.rowHeight = std::min(height / (count / columns * copies), 2 * grid.patchWidth);
            if (grid.size() > chosen.size()) chosen = grid;
        }
        return chosen;
    };
    const Grid twice = best(2);
    if (twice.size() >= kSmallestTwice) return twice;
    const Grid once = best(1);
    return once.size() > twice.size() ? once : twice;
}

}  // namespace

CodeCellSpan CodeCell(int cell) {
    const double step = (kCodeTo - kCodeFrom) / kPatternCodeCells;
    return {kCodeFrom + step * cell, kCodeFrom + step * (cell + 1)};
}

std::uint32_t PatternCodeOf(const DeviceInfo& device) {
    std::uint32_t hash = 2166136261u;
    for (const char c : CatalogueLineOf(device)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    const std::uint32_t payload = (hash ^ (hash >> 20)) & 0xFFFFFu;
    return payload << 4 | CheckOf(payload);
}

bool IsPatternCode(std::uint32_t code) { return code >> kPatternCodeBits == 0 && CheckOf(code >> 4) == (code & 0xFu); }

std::optional<MeasuringBlock> LayOutMeasuringBlock(const DeviceInfo& device, ScreenRect room, int scale) {
    if (device.bitsPerPixel < 2 || !HasPixelLayout(device.bitsPerPixel)) return std::nullopt;
    const std::vector<int> levels = MeasuredLevels(device.bitsPerPixel);
    const int count = static_cast<int>(levels.size());
    // Marks a ninth of the block's width, found in a blurred photo too, while
    // their rows take no more than half of its height.
    const int m = std::max(2, std::min(std::max(2 * scale, room.width / 64), room.height / 36));
    const int finder = kFinderModules * m;
    const int innerLeft = room.left + m;
    const int innerWidth = room.width - 2 * m;
    const int span = innerWidth - finder;
    const double codeCellWidth = span * (kCodeTo - kCodeFrom) / kPatternCodeCells;
    if (span < kMinCodeSpanModules * m || codeCellWidth < 2) return std::nullopt;
    const Grid grid = LargestGrid(count, innerWidth, room.height - 4 * m - 2 * finder);
    const int columns = grid.columns;
    const int copies = grid.copies;
    const int patchWidth = grid.patchWidth;
    const int rowHeight = grid.rowHeight;
    constexpr int kMinRowHeight = 8;
    if (patchWidth < 6 || rowHeight < kMinRowHeight) return std::nullopt;
    const int rowsPerCopy = count / columns;

    MeasuringBlock block;
    block.module = m;
    const int rows = rowsPerCopy * copies;
    const int gridTop = room.top + 2 * m + finder;
    const int bottomFinderTop = gridTop + rows * rowHeight + m;
    block.area = {room.left, room.top, room.width, bottomFinderTop + finder + m - room.top};
    const int rightFinderLeft = innerLeft + innerWidth - finder;
    block.finders[kTopLeft] = {innerLeft, room.top + m, finder, finder};
    block.finders[kTopRight] = {rightFinderLeft, room.top + m, finder, finder};
    block.finders[kBottomRight] = {rightFinderLeft, bottomFinderTop, finder, finder};
    block.finders[kBottomLeft] = {innerLeft, bottomFinderTop, finder, finder};
    const PlanePoint from = block.finderCentre(kTopLeft);
    const int stripLeft = static_cast<int>(std::lround(from.x + span * kCodeFrom));
    block.codeStrip = {stripLeft, room.top + 3 * m, static_cast<int>(std::lround(from.x + span * kCodeTo)) - stripLeft,
                       3 * m};

    const int gridLeft = innerLeft + (innerWidth - (2 * columns + 1) * patchWidth) / 2;
    const int gap = std::max(1, rowHeight / 8);
    const int patchHeight = rowHeight - 2 * gap;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < count; ++i) {
            const int x = gridLeft + (2 * (i % columns) + 1) * patchWidth;
            const int y = gridTop + (copy * rowsPerCopy + i / columns) * rowHeight + gap;
            MeasuringPatch patch;
            patch.level = levels[static_cast<std::size_t>(copy == 0 ? i : count - 1 - i)];
            patch.patch = {x, y, patchWidth, patchHeight};
            patch.whites[0] = {x - patchWidth, y, patchWidth, patchHeight};
            patch.whites[1] = {x + patchWidth, y, patchWidth, patchHeight};
            block.patches.push_back(patch);
        }
    }
    return block;
}

void DrawMeasuringBlock(const MeasuringBlock& block, std::uint32_t code, LevelPicture& picture) {
    const int white = picture.TopLevel();
    Fill(picture, block.area, white);
    const int m = block.module;
    for (const ScreenRect& f : block.finders) {
        Fill(picture, f, 0);
        Fill(picture, {f.left + m, f.top + m, f.width - 2 * m, f.height - 2 * m}, white);
        Fill(picture, {f.left + 2 * m, f.top + 2 * m, f.width - 4 * m, f.height - 4 * m}, 0);
    }
    const PlanePoint from = block.finderCentre(kTopLeft);
    const double span = block.finderCentre(kTopRight).x - from.x;
    for (int bit = 0; bit < kPatternCodeBits; ++bit) {
        const bool one = (code >> (kPatternCodeBits - 1 - bit) & 1u) != 0;
        const CodeCellSpan cell = CodeCell(2 * bit + (one ? 0 : 1));
        const int left = static_cast<int>(std::lround(from.x + span * cell.from));
        const int right = static_cast<int>(std::lround(from.x + span * cell.to));
        Fill(picture, {left, block.codeStrip.top, right - left, block.codeStrip.height}, 0);
    }
    for (const MeasuringPatch& p : block.patches) Fill(picture, p.patch, p.level);
}

}  // namespace tavolet
