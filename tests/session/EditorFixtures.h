#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <cstdint>

namespace tavolet::testsupport {

// A reader model with what the editor's tests vary; the rest left at its default.
inline DeviceInfo Model(OutputKind kind, int width, int height, int bpp, const char* name) {
    DeviceInfo d;
    d.kind = kind;
    d.name = name;
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bpp;
    d.maxPackageSize = 1 << 20;
    return d;
}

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
