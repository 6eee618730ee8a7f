#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>

namespace tavolet {

// What one slot's adjustment controls hold.
struct RenderSettings {
    int brightness = 15;  // 0..30, 15 neutral
    int contrast = 15;    // 0..30, 15 neutral
    bool dither = false;
};

// Where a preview sits on the reader's screen (screen pixels).
struct Placement {
    int left = 0;
    int top = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The render pass. When `source` is given, `preview` becomes a copy of it
// first; then every pixel of `preview` is turned into the reader's gray level
// (brightness, contrast, optional Floyd–Steinberg dithering) in place. When
// `framebuffer` is not empty, each pixel's level is also packed into it at
// `place` on the screen of `device`. Never writes outside `framebuffer`.
// At depth 0 or above 8 nothing is rendered; at 5..7 nothing is packed.
void RenderLogo(const RenderSettings& settings, const Bitmap* source, Bitmap& preview, Placement place,
                const DeviceInfo& device, std::span<std::uint8_t> framebuffer = {});

// The preview gray shown for each level at `bitsPerPixel` (level × step, at
// most 255); 0 when the depth has no levels.
int PreviewGray(int level, int bitsPerPixel);

}  // namespace tavolet
