#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/LevelPicture.h"
#include "imaging/MeasuringBlock.h"

#include <optional>
#include <vector>

namespace tavolet {

// One gray level's swatch on the pattern: every pixel of the rectangle is
// `level`; its number is written under it.
struct LevelBand {
    int level = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TestPattern {
    LevelPicture picture;
    std::vector<LevelBand> bands;  // every level of the depth, darkest first
    // Where a photo of the pattern is measured by (imaging/MeasuringBlock.h);
    // none at one bit or where the screen has no room for it.
    std::optional<MeasuringBlock> measuring;
};

// A pattern that shows in one look whether a catalogue line is right: a
// one-pixel frame on the outermost pixels with corner marks (a wrong width
// or height breaks an edge), a dashed grid every 100 pixels with its
// coordinates, every gray level as a numbered band, one-pixel lines and
// checkers (a wrong depth turns them to noise), the catalogue's message area
// outlined, an arrow at the top and the model's catalogue line; below them,
// where there is room, the block a photo of the reader is measured by. Drawn in the
// model's levels, for writing as it is. Empty for a screen without a pixel
// layout or of more than kMaxPatternPixels pixels.
std::optional<TestPattern> DrawTestPattern(const DeviceInfo& device);

inline constexpr std::int64_t kMaxPatternPixels = 64ll * 1024 * 1024;

}  // namespace tavolet
