#include "cli/GrayPng.h"

#include "text/NameText.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstring>
#include <fstream>

namespace tavolet::cli {

namespace {

// A preview beyond this is of no use to look at and costs a lot of memory.
constexpr std::int64_t kMaxPngPixels = 64ll * 1024 * 1024;

}  // namespace

std::string WriteGrayPng(const std::filesystem::path& file, int width, int height,
                         const std::vector<std::uint8_t>& grays) {
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    if (width <= 0 || height <= 0 || pixels > kMaxPngPixels) {
        return "a screen of " + std::to_string(width) + " × " + std::to_string(height) +
               " pixels is not written as PNG";
    }
    if (grays.size() != static_cast<std::size_t>(pixels)) return "frame and screen size disagree";
    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return "not enough memory for a PNG of " + std::to_string(width) + " × " + std::to_string(height);
    for (int y = 0; y < height; ++y) {
        std::memcpy(image.scanLine(y), grays.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    }
    // Encoded in memory and written through the path itself, so that any
    // file name the system takes works, whatever its encoding.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return "PNG encoding failed";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + PrintablePath(file);
    out.write(encoded.constData(), encoded.size());
    out.close();
    if (!out) return "cannot write " + PrintablePath(file);
    return {};
}

}  // namespace tavolet::cli
