#pragma once

#include "imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavolet::loading {

// Puts `picture` on white paper: each pixel with alpha a (0 transparent,
// 255 opaque) becomes (c × a + 255 × (255 − a) + 127) / 255 per channel.
// `alpha` holds one byte per pixel, rows top to bottom.
void CompositeOnWhite(Bitmap& picture, std::span<const std::uint8_t> alpha);

// The same for `pixels` B,G,R pixels and their alpha bytes.
void CompositeOnWhite(std::uint8_t* bgr, const std::uint8_t* alpha, std::size_t pixels);

}  // namespace tavolet::loading
