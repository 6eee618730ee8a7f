#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavolet::loading {

// What the picture's pixels hold, for matching a profile to them.
enum class PixelModel {
    rgb,   // B,G,R as decoded
    gray,  // B = G = R, one gray value
};

// Converts rows of B,G,R pixels from the colours an ICC profile describes to
// sRGB, one row at a time, so that a picture streamed row by row is converted
// before it is averaged. Inactive (converting nothing) in the cases where
// ConvertToSrgb leaves a picture as it is. One converter per thread.
class SrgbRowConverter {
public:
    SrgbRowConverter(std::span<const std::uint8_t> icc, PixelModel model);
    ~SrgbRowConverter();
    SrgbRowConverter(const SrgbRowConverter&) = delete;
    SrgbRowConverter& operator=(const SrgbRowConverter&) = delete;

    bool active() const { return transform_ != nullptr; }
    // Converts `width` pixels of `row` in place; nothing when inactive.
    void convert(std::uint8_t* row, int width);

private:
    void* transform_ = nullptr;
    bool gray_ = false;
    std::vector<std::uint8_t> in_;
};

// Converts `picture` from the colours the ICC profile `icc` describes to sRGB,
// with Little CMS 2 (perceptual intent). The picture stays exactly as it is
// when the profile is empty or damaged, describes other pixels than `model`
// (a CMYK profile, a gray one on colour pixels), or maps every colour to
// itself within one level (sRGB, in its many spellings). Returns true when
// the pixels were converted. Work and memory: one row and the profile.
bool ConvertToSrgb(Bitmap& picture, std::span<const std::uint8_t> icc, PixelModel model);

}  // namespace tavolet::loading
