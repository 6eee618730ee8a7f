#include "imaging/LevelPicture.h"

#include "imaging/Framebuffer.h"
#include "imaging/Render.h"

#include <algorithm>

namespace tavolet {

bool FitsScreen(const LevelPicture& picture, const DeviceInfo& device) {
    if (picture.width != device.width || picture.height != device.height ||
        picture.bitsPerPixel != device.bitsPerPixel || !HasPixelLayout(picture.bitsPerPixel) || picture.width <= 0 ||
        picture.height <= 0)
        return false;
    const auto pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    const int top = picture.TopLevel();
    return picture.levels.size() == pixels &&
           std::all_of(picture.levels.begin(), picture.levels.end(), [top](std::uint8_t l) { return l <= top; });
}

LevelPicture LevelsOfFrame(std::span<const std::uint8_t> framebuffer, int width, int height, int bitsPerPixel) {
    LevelPicture picture;
    if (!HasPixelLayout(bitsPerPixel) || width <= 0 || height <= 0) return picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = bitsPerPixel;
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    picture.levels.assign(static_cast<std::size_t>(pixels), static_cast<std::uint8_t>(picture.TopLevel()));
    for (std::uint64_t pos = 0; pos < pixels; ++pos) {
        if (const auto level = UnpackPixel(framebuffer, pos, bitsPerPixel))
            picture.levels[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(*level);
    }
    return picture;
}

Bitmap GraysOfLevels(const LevelPicture& picture) {
    Bitmap bitmap(picture.width, picture.height);
    if (bitmap.empty()) return bitmap;
    std::uint8_t gray[256];
    for (int level = 0; level < 256; ++level)
        gray[level] = static_cast<std::uint8_t>(PreviewGray(level, picture.bitsPerPixel));
    std::uint8_t* out = bitmap.data();
    const std::size_t pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    for (const std::uint8_t level : std::span(picture.levels).first(std::min(pixels, picture.levels.size()))) {
        out[0] = out[1] = out[2] = gray[level];
        out += 3;
    }
    return bitmap;
}

}  // namespace tavolet
