#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavolet {

// A whole screen given in the reader's own levels (0 black up to
// 2^bitsPerPixel − 1 white), one byte per pixel, rows top to bottom: the
// card's logo as read back, or the test pattern. Put into a slot it reaches
// the card pixel for pixel.
struct LevelPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<std::uint8_t> levels;

    int TopLevel() const { return (1 << bitsPerPixel) - 1; }
    std::uint8_t At(int x, int y) const {
        return levels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    friend bool operator==(const LevelPicture&, const LevelPicture&) = default;
};

// True when `picture` covers `device`'s screen at its depth: the same width,
// height and bits per pixel, a level for every pixel and none above the top.
bool FitsScreen(const LevelPicture& picture, const DeviceInfo& device);

// The levels a framebuffer holds; pixels past its end (the dropped last
// partial byte) are white, as the writers leave them. Empty for a depth
// without a layout or a size that is not positive.
LevelPicture LevelsOfFrame(std::span<const std::uint8_t> framebuffer, int width, int height, int bitsPerPixel);

// The picture as the preview shows it: each level's gray in blue, green and
// red. With the neutral adjustments, without dithering and with the
// accurate tone, the render pass turns each gray back into its level.
Bitmap GraysOfLevels(const LevelPicture& picture);

}  // namespace tavolet
