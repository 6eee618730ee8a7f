#pragma once

#include "imaging/Bitmap.h"

#include <cstdint>
#include <span>

namespace tavolet::loading {

// Puts `picture` on white paper: each pixel with alpha a (0 transparent,
// 255 opaque) becomes (c × a + 255 × (255 − a) + 127) / 255 per channel.
// `alpha` holds one byte per pixel, rows top to bottom.
void CompositeOnWhite(Bitmap& picture, std::span<const std::uint8_t> alpha);

}  // namespace tavolet::loading
