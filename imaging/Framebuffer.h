#pragma once

#include "catalogue/DeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavolet {

// Largest framebuffer a model may have. Real readers need about 1.3 MB; the
// bound keeps a hostile catalogue from asking for gigabytes.
constexpr std::int64_t kMaxFramebufferBytes = 64ll * 1024 * 1024;

// --- pixel fields ----------------------------------------------------------------
// A framebuffer holds the screen's pixels row after row, without padding
// between rows. Each byte holds PixelsPerByte pixels, the first one in its
// most significant bits. A 3-bit level takes a whole nibble, stored doubled.

// Width of one pixel's field: 1, 2, 4 (for 3 and 4 bits per pixel) or 8;
// 0 for depths without a pixel layout.
constexpr int FieldBits(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
    case 2:
    case 4:
    case 8: return bitsPerPixel;
    case 3: return 4;
    default: return 0;
    }
}

// Pixels in one framebuffer byte; 0 for depths without a pixel layout.
constexpr int PixelsPerByte(int bitsPerPixel) {
    const int bits = FieldBits(bitsPerPixel);
    return bits == 0 ? 0 : 8 / bits;
}

// True for the depths that have a pixel layout: 1, 2, 3, 4 and 8.
constexpr bool HasPixelLayout(int bitsPerPixel) { return FieldBits(bitsPerPixel) != 0; }

// Shift of pixel `pos`'s field within its byte, for fields `fieldBits` wide.
constexpr unsigned FieldShift(std::uint64_t pos, int fieldBits) {
    const auto perByte = static_cast<std::uint64_t>(8 / fieldBits);
    return static_cast<unsigned>((perByte - 1 - pos % perByte) * static_cast<std::uint64_t>(fieldBits));
}

// Where one pixel lives: its byte, the shift of its field and the field mask
// (before shifting).
struct PixelField {
    std::uint64_t byte = 0;
    unsigned shift = 0;
    unsigned mask = 0;
};

// Empty for depths without a pixel layout.
constexpr std::optional<PixelField> PixelFieldOf(std::uint64_t pos, int bitsPerPixel) {
    const int bits = FieldBits(bitsPerPixel);
    if (bits == 0) return std::nullopt;
    return PixelField{pos / static_cast<std::uint64_t>(8 / bits), FieldShift(pos, bits), (1u << bits) - 1};
}

// The field value that stores `level`, and the level a field value stands for.
constexpr unsigned FieldOfLevel(int level, int bitsPerPixel) {
    return static_cast<unsigned>(bitsPerPixel == 3 ? level * 2 : level);
}
constexpr int LevelOfField(unsigned field, int bitsPerPixel) {
    return static_cast<int>(bitsPerPixel == 3 ? field / 2 : field);
}

// --- sizes and single pixels -------------------------------------------------------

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

// The gray that each pixel of a framebuffer shows on the reader (PreviewGray
// of its level), width × height bytes, rows top to bottom. Pixels whose byte
// is not in `framebuffer` (the dropped last partial byte) show white. Empty
// for a zero or negative width or height.
std::vector<std::uint8_t> FrameGrays(std::span<const std::uint8_t> framebuffer, std::int32_t width, std::int32_t height,
                                     int bitsPerPixel);

}  // namespace tavolet
