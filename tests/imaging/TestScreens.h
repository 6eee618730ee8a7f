#pragma once

// The reader the framebuffer and render tests draw for: only the screen
// size and depth set (16 grays unless told).

#include "catalogue/DeviceInfo.h"

namespace tavolet::testing {

inline DeviceInfo Screen(int width, int height, int bpp = 4) {
    DeviceInfo d;
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bpp;
    return d;
}

}  // namespace tavolet::testing
