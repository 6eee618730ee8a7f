/*
 * Converts between pixel levels and the packed bytes of a screen's framebuffer. PackPixel and
 * UnpackPixel share PixelFieldOf, so both find a pixel in the same byte and bits. FrameGrays
 * unpacks a whole frame into one preview gray per pixel.
 */
#include "imaging/Framebuffer.h"

#include "imaging/Render.h"

namespace tavolet {

std::optional<std::int32_t> FramebufferSize(const DeviceInfo& device) {
    const int perByte = PixelsPerByte(device.bitsPerPixel);
    // A zero count of pixels per byte marks a depth that cannot be packed, and must not reach the
    // division below.
    if (perByte == 0 || device.width <= 0 || device.height <= 0) return std::nullopt;
    const std::int64_t pixels = static_cast<std::int64_t>(device.width) * device.height;
    const std::int64_t bytes = pixels / perByte;
    // The limit is checked while the size is still 64 bits wide, before it is narrowed.
    if (bytes > kMaxFramebufferBytes) return std::nullopt;
    return static_cast<std::int32_t>(bytes);
}

void PackPixel(std::span<std::uint8_t> framebuffer, std::uint64_t pos, int level, int bitsPerPixel) {
    const auto field = PixelFieldOf(pos, bitsPerPixel);
    // A position outside the buffer, or a depth without a field, leaves the buffer unchanged.
    if (!field || field->byte >= framebuffer.size()) return;
    const unsigned stored = FieldOfLevel(level, bitsPerPixel) & field->mask;
    std::uint8_t& byte = framebuffer[field->byte];
    // Only this pixel's bits change: with mask 15 and shift 4, storing 3 in 0xAB gives 0x3B.
    byte = static_cast<std::uint8_t>((byte & ~(field->mask << field->shift)) | (stored << field->shift));
}

std::optional<int> UnpackPixel(std::span<const std::uint8_t> framebuffer, std::uint64_t pos, int bitsPerPixel) {
    const auto field = PixelFieldOf(pos, bitsPerPixel);
    if (!field || field->byte >= framebuffer.size()) return std::nullopt;
    return LevelOfField((framebuffer[field->byte] >> field->shift) & field->mask, bitsPerPixel);
}

std::vector<std::uint8_t> FrameGrays(std::span<const std::uint8_t> framebuffer, std::int32_t width, std::int32_t height,
                                     int bitsPerPixel) {
    if (width <= 0 || height <= 0) return {};
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Pixels that cannot be unpacked, such as those past the end of a short buffer, stay at 255.
    std::vector<std::uint8_t> grays(static_cast<std::size_t>(pixels), 255);
    for (std::uint64_t pos = 0; pos < pixels; ++pos) {
        const auto level = UnpackPixel(framebuffer, pos, bitsPerPixel);
        if (level) grays[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(PreviewGray(*level, bitsPerPixel));
    }
    return grays;
}

}  // namespace tavolet
