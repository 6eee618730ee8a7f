#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>

namespace tavolet::testsupport {

// A picture with a ramp in each channel, so that fits and renders differ by
// their settings.
inline Bitmap RampPicture(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>(x * 3 + y * 5);
            p[2] = static_cast<std::uint8_t>(255 - x);
        }
    }
    return b;
}

}  // namespace tavolet::testsupport
