#pragma once

// The screen, the synthetic photo and the tone tools at their heaviest the
// benchmarks share.

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/ToneTools.h"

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

// One tone tool at its heaviest, or all four: 0 auto levels, 1 gamma 0.25
// (the lowest, the strongest curve), 2 sharpen 300 %, 3 invert, 4 all four.
inline constexpr int kToneToolCases = 5;
inline ToneTools HeaviestToneTools(std::int64_t which) {
    ToneTools tools;
    if (which == 0 || which == 4) tools.autoLevels = true;
    if (which == 1 || which == 4) tools.gamma = kMinGamma;
    if (which == 2 || which == 4) tools.sharpen = kMaxSharpen;
    if (which == 3 || which == 4) tools.invert = true;
    return tools;
}
inline constexpr const char* kToneToolNames[kToneToolCases] = {"auto levels", "gamma 0.25", "sharpen 300 %", "invert",
                                                               "all four"};

}  // namespace tavolet::bench
