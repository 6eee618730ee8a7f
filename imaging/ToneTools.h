#pragma once

#include "imaging/Bitmap.h"

namespace tavolet {

// The tools' ranges; the slot settings table offers exactly these.
inline constexpr double kMinGamma = 0.25;
inline constexpr double kMaxGamma = 4.0;
inline constexpr int kMaxSharpen = 300;  // percent

// What the tone tools do to a fitted picture, in this order, before
// brightness and contrast. The defaults do nothing, and the render pass then
// leaves the picture alone.
struct ToneTools {
    // The darkest and lightest 0.5 % of the gray stretched to black and
    // white, in linear light. A flat picture stays as it is.
    bool autoLevels = false;
    // out = in^(1 / gamma) on the sRGB-coded gray: above 1 lightens the mid-tones.
    double gamma = 1.0;
    // Percent of an unsharp mask in linear light (Gaussian, sigma one pixel),
    // held within the lightest and darkest of each pixel's 3 × 3
    // neighbourhood, so that nothing rings into flat areas beside an edge.
    int sharpen = 0;
    // The negative: 255 − gray.
    bool invert = false;

    bool Neutral() const { return *this == ToneTools{}; }
    friend bool operator==(const ToneTools&, const ToneTools&) = default;
};

// `out` becomes `in`'s gray (the render pass's, PixelGray) after the tools,
// the same in the three bytes of each pixel, at `in`'s size. `out` may be
// `in`. Values outside the tools' ranges count as their nearest end.
void ApplyToneTools(const ToneTools& tools, const Bitmap& in, Bitmap& out);

}  // namespace tavolet
