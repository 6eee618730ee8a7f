#pragma once

// The part of the test pattern a photo of the reader is measured by (see
// imaging/GrayMeasure.h): four finder marks at the corners of a white block,
// a strip of cells between the top two that spells the model's code, and a
// patch of every measured level with white as wide as itself on either
// side, so that the panel's white is known right beside each patch however
// unevenly the screen is lit, and blur does not reach the middle of either.
// The black patches and the finders' middles give the black across the
// block. The levels come twice where there is room, the second time in
// reverse order, at other places of the screen.

#include "catalogue/DeviceInfo.h"
#include "imaging/Homography.h"
#include "imaging/LevelPicture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavolet {

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    PlanePoint centre() const { return {left + width / 2.0, top + height / 2.0}; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// A finder mark: a black ring one module wide, a white ring, a black square
// of three modules in the middle.
inline constexpr int kFinderModules = 7;

// The model's code: 20 bits of a hash of its catalogue line and 4 check bits,
// each bit two cells (black then white for a one, white then black for a
// zero), so that every bit is read against its own pair.
inline constexpr int kPatternCodeBits = 24;
inline constexpr int kPatternCodeCells = 2 * kPatternCodeBits;

// The corners, in the order the finders are kept.
enum FinderCorner { kTopLeft, kTopRight, kBottomRight, kBottomLeft };

struct MeasuringPatch {
    int level = 0;
    ScreenRect patch;                  // every pixel at `level`
    std::array<ScreenRect, 2> whites;  // the top level, left and right of it
};

struct MeasuringBlock {
    ScreenRect area;                    // white but for what is drawn on it
    int module = 0;                     // pixels of a finder's module
    std::array<ScreenRect, 4> finders;  // by FinderCorner
    ScreenRect codeStrip;               // the rows the code's cells take
    std::vector<MeasuringPatch> patches;

    PlanePoint finderCentre(int corner) const { return finders[static_cast<std::size_t>(corner)].centre(); }
};

// Cell `cell` of the code spans this part of the way from the top left
// finder's centre to the top right one's, whatever the model: a code drawn
// for another model reads back at the same places.
struct CodeCellSpan {
    double from = 0;
    double to = 0;
};
CodeCellSpan CodeCell(int cell);

// The code a model's pattern carries, and whether a code read is one at all.
std::uint32_t PatternCodeOf(const DeviceInfo& device);
bool IsPatternCode(std::uint32_t code);

// The block for `device` laid out in `room` (its top left corner and as much
// of its size as the block takes), at the pattern's scale. Empty at one bit
// (black and white are all there is) and when it does not fit.
std::optional<MeasuringBlock> LayOutMeasuringBlock(const DeviceInfo& device, ScreenRect room, int scale);

// Draws `block` with the cells of `code`.
void DrawMeasuringBlock(const MeasuringBlock& block, std::uint32_t code, LevelPicture& picture);

}  // namespace tavolet
