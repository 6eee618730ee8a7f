#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>

namespace tavolet::loading {

// What the picture's pixels hold, for matching a profile to them.
enum class PixelModel {
    rgb,   // B,G,R as decoded
    gray,  // B = G = R, one gray value
};

// Converts `picture` from the colours the ICC profile `icc` describes to sRGB,
// with Little CMS 2 (perceptual intent). The picture stays exactly as it is
// when the profile is empty or damaged, describes other pixels than `model`
// (a CMYK profile, a gray one on colour pixels), or maps every colour to
// itself within one level (sRGB, in its many spellings). Returns true when
// the pixels were converted. Work and memory: one row and the profile.
bool ConvertToSrgb(Bitmap& picture, std::span<const std::uint8_t> icc, PixelModel model);

}  // namespace tavolet::loading
