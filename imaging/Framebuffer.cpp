#include "imaging/Framebuffer.h"

namespace tavolet {

namespace {

// Where one pixel lives: its byte, the shift of its field and the field mask
// (before shifting).
struct PixelField {
    std::uint64_t byte = 0;
    int shift = 0;
    unsigned mask = 0;
};

std::optional<PixelField> FieldOf(std::uint64_t pos, int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return PixelField{pos / 8, static_cast<int>(7 - pos % 8), 0x1};
    case 2: return PixelField{pos / 4, static_cast<int>((3 - pos % 4) * 2), 0x3};
    case 3:
    case 4: return PixelField{pos / 2, static_cast<int>((1 - pos % 2) * 4), 0xF};
    case 8: return PixelField{pos, 0, 0xFF};
    default: return std::nullopt;
    }
}

int PixelsPerByte(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return 8;
    case 2: return 4;
    case 3:
    case 4: return 2;
    case 8: return 1;
    default: return 0;
    }
}

}  // namespace

bool HasPixelLayout(int bitsPerPixel) { return PixelsPerByte(bitsPerPixel) != 0; }

std::optional<std::int32_t> FramebufferSize(const DeviceInfo& device) {
    const int perByte = PixelsPerByte(device.bitsPerPixel);
    if (perByte == 0 || device.width <= 0 || device.height <= 0) return std::nullopt;
    const std::int64_t pixels = static_cast<std::int64_t>(device.width) * device.height;
    const std::int64_t bytes = pixels / perByte;
    if (bytes > kMaxFramebufferBytes) return std::nullopt;
    return static_cast<std::int32_t>(bytes);
}

void PackPixel(std::span<std::uint8_t> framebuffer, std::uint64_t pos, int level, int bitsPerPixel) {
    const auto field = FieldOf(pos, bitsPerPixel);
    if (!field || field->byte >= framebuffer.size()) return;
    // Three-bit levels take a whole nibble, stored doubled.
    const unsigned stored = static_cast<unsigned>(bitsPerPixel == 3 ? level * 2 : level) & field->mask;
    std::uint8_t& byte = framebuffer[field->byte];
    byte = static_cast<std::uint8_t>((byte & ~(field->mask << field->shift)) | (stored << field->shift));
}

std::optional<int> UnpackPixel(std::span<const std::uint8_t> framebuffer, std::uint64_t pos, int bitsPerPixel) {
    const auto field = FieldOf(pos, bitsPerPixel);
    if (!field || field->byte >= framebuffer.size()) return std::nullopt;
    const int stored = static_cast<int>((framebuffer[field->byte] >> field->shift) & field->mask);
    return bitsPerPixel == 3 ? stored / 2 : stored;
}

}  // namespace tavolet
