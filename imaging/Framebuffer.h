#pragma once

#include "catalogue/DeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavolet {

// Largest framebuffer a model may have. Real readers need about 1.3 MB; the
// bound keeps a hostile catalogue from asking for gigabytes.
constexpr std::int64_t kMaxFramebufferBytes = 64ll * 1024 * 1024;

// True for the depths that have a pixel layout: 1, 2, 3, 4 and 8.
bool HasPixelLayout(int bitsPerPixel);

// Bytes of one framebuffer of `device`: width × height / pixels per byte,
// truncating, computed in 64 bits. Empty when the model has no layout
// (unsupported depth, zero or negative width or height, or more than
// kMaxFramebufferBytes).
std::optional<std::int32_t> FramebufferSize(const DeviceInfo& device);

// Stores `level` as pixel `pos` at `bitsPerPixel`, touching only that pixel's
// bits. Pixels whose byte lies outside `framebuffer` (the missing last
// partial byte of a truncated size) and unsupported depths store nothing.
void PackPixel(std::span<std::uint8_t> framebuffer, std::uint64_t pos, int level, int bitsPerPixel);

// The level stored for pixel `pos` (inverse of PackPixel; at 3 bits per pixel
// the nibble is halved). Empty when the pixel is not inside the framebuffer
// or the depth has no layout.
std::optional<int> UnpackPixel(std::span<const std::uint8_t> framebuffer, std::uint64_t pos, int bitsPerPixel);

}  // namespace tavolet
