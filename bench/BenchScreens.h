#pragma once

// The screen and the synthetic photo the benchmarks share.

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <cstdint>

namespace tavolet::bench {

// The largest example reader screen, 1404 × 1872, with no message area; the
// output kind is left as DeviceInfo has it.
inline DeviceInfo LargeScreen(int bitsPerPixel = 4) {
    DeviceInfo d;
    d.width = 1404;
    d.height = 1872;
    d.bitsPerPixel = bitsPerPixel;
    return d;
}

// Smooth gradients with some texture, so that dithering has real work.
inline Bitmap GradientPhoto(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = static_cast<std::uint8_t>((x * 255) / width);
            p[1] = static_cast<std::uint8_t>((y * 255) / height);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        }
    }
    return b;
}

}  // namespace tavolet::bench
