#include "imaging/TextLayer.h"

#include "imaging/Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace tavolet {

namespace {

int TopLevel(int bitsPerPixel) { return (1 << bitsPerPixel) - 1; }

bool HasTextLevels(int bitsPerPixel) { return bitsPerPixel >= 1 && bitsPerPixel <= 8; }

int InkLevel(TextInk ink, int bitsPerPixel) { return ink == TextInk::black ? 0 : TopLevel(bitsPerPixel); }

// The screen rows and columns the box covers, in box coordinates.
struct BoxClip {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool empty() const { return firstRow >= lastRow || firstColumn >= lastColumn; }
};

BoxClip ClipBox(const TextStamp& stamp, Placement place, std::int64_t screenWidth, std::int64_t screenHeight) {
    BoxClip clip;
    clip.firstColumn = static_cast<int>(std::clamp<std::int64_t>(-std::int64_t{place.left}, 0, stamp.width));
    clip.lastColumn = static_cast<int>(std::clamp<std::int64_t>(screenWidth - place.left, 0, stamp.width));
    clip.firstRow = static_cast<int>(std::clamp<std::int64_t>(-std::int64_t{place.top}, 0, stamp.height));
    clip.lastRow = static_cast<int>(std::clamp<std::int64_t>(screenHeight - place.top, 0, stamp.height));
    return clip;
}

}  // namespace

int TextPadding(int pixelSize) { return std::max(3, pixelSize / 4); }

TextStamp MakeTextStamp(const TextCoverage& glyphs, int padding, TextInk ink, TextPlate plate) {
    TextStamp stamp;
    padding = std::max(padding, 0);
    stamp.width = glyphs.width + 2 * padding;
    stamp.height = glyphs.height + 2 * padding;
    stamp.ink = ink;
    stamp.plate = plate;
    stamp.coverage.assign(static_cast<std::size_t>(stamp.width) * static_cast<std::size_t>(stamp.height), 0);
    if (glyphs.alpha.size() < static_cast<std::size_t>(glyphs.width) * static_cast<std::size_t>(glyphs.height))
        return stamp;
    for (int y = 0; y < glyphs.height; ++y) {
        std::memcpy(stamp.coverage.data() + static_cast<std::size_t>(y + padding) * stamp.width + padding,
                    glyphs.alpha.data() + static_cast<std::size_t>(y) * glyphs.width,
                    static_cast<std::size_t>(glyphs.width));
    }
    return stamp;
}

int StampedLevel(const TextStamp& stamp, std::uint8_t coverage, int underLevel, int bitsPerPixel) {
    if (!HasTextLevels(bitsPerPixel)) return underLevel;
    const int under = stamp.plate == TextPlate::none    ? underLevel
                      : stamp.plate == TextPlate::white ? TopLevel(bitsPerPixel)
                                                        : 0;
    const int ink = InkLevel(stamp.ink, bitsPerPixel);
    if (coverage == 0 || under == ink) return under;
    if (coverage == 255) return ink;
    const int underGray = PreviewGray(under, bitsPerPixel);
    const int inkGray = PreviewGray(ink, bitsPerPixel);
    // Rounded to the nearest gray, then to the nearest level: no dithering.
    const int mixed = underGray + ((inkGray - underGray) * coverage + (inkGray > underGray ? 127 : -127)) / 255;
    return QuantizeLevel(mixed, bitsPerPixel, Tone::accurate);
}

void StampText(const TextStamp& stamp, Placement place, const DeviceInfo& device, std::span<std::uint8_t> framebuffer) {
    const int bits = device.bitsPerPixel;
    if (!HasPixelLayout(bits) || framebuffer.empty() || device.width <= 0 || device.height <= 0) return;
    const BoxClip clip = ClipBox(stamp, place, device.width, device.height);
    if (clip.empty()) return;
    const bool plated = stamp.plate != TextPlate::none;
    for (int y = clip.firstRow; y < clip.lastRow; ++y) {
        const std::uint8_t* coverage = stamp.coverage.data() + static_cast<std::size_t>(y) * stamp.width;
        const std::uint64_t rowStart =
            static_cast<std::uint64_t>(std::int64_t{place.top} + y) * static_cast<std::uint64_t>(device.width);
        for (int x = clip.firstColumn; x < clip.lastColumn; ++x) {
            if (coverage[x] == 0 && !plated) continue;
            const std::uint64_t pos = rowStart + static_cast<std::uint64_t>(std::int64_t{place.left} + x);
            const std::optional<int> under = UnpackPixel(framebuffer, pos, bits);
            if (!under) continue;
            PackPixel(framebuffer, pos, StampedLevel(stamp, coverage[x], *under, bits), bits);
        }
    }
}

void ComposeTextPreview(const TextStamp& stamp, Placement place, const Bitmap& picture, Placement picturePlace,
                        int bitsPerPixel, Bitmap& out) {
    out.resize(stamp.width, stamp.height);
    if (out.empty()) return;
    const bool levels = HasTextLevels(bitsPerPixel);
    const int white = levels ? PreviewGray(TopLevel(bitsPerPixel), bitsPerPixel) : 255;
    for (int y = 0; y < stamp.height; ++y) {
        const std::int64_t pictureRow = std::int64_t{place.top} + y - picturePlace.top;
        const bool rowOnPicture = pictureRow >= 0 && pictureRow < picture.height();
        const std::uint8_t* below = rowOnPicture ? picture.row(static_cast<int>(pictureRow)) : nullptr;
        const std::uint8_t* coverage = stamp.coverage.data() + static_cast<std::size_t>(y) * stamp.width;
        std::uint8_t* pixel = out.row(y);
        for (int x = 0; x < stamp.width; ++x, pixel += 3) {
            const std::int64_t pictureColumn = std::int64_t{place.left} + x - picturePlace.left;
            int gray = white;
            if (below != nullptr && pictureColumn >= 0 && pictureColumn < picture.width()) {
                gray = below[static_cast<std::size_t>(pictureColumn) * 3 + 1];
            }
            if (levels) {
                const int under = QuantizeLevel(gray, bitsPerPixel, Tone::accurate);
                gray = PreviewGray(StampedLevel(stamp, coverage[x], under, bitsPerPixel), bitsPerPixel);
            }
            std::memset(pixel, gray, 3);
        }
    }
}

}  // namespace tavolet
