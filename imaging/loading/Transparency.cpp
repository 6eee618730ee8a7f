#include "imaging/loading/Transparency.h"

namespace tavolet::loading {

void CompositeOnWhite(std::uint8_t* bgr, const std::uint8_t* alpha, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
        const unsigned a = alpha[i];
        if (a == 255) continue;
        const unsigned paper = 255 * (255 - a) + 127;
        for (int c = 0; c < 3; ++c) bgr[c] = static_cast<std::uint8_t>((bgr[c] * a + paper) / 255);
    }
}

void CompositeOnWhite(Bitmap& picture, std::span<const std::uint8_t> alpha) {
    const std::size_t pixels = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    if (picture.empty() || alpha.size() < pixels) return;
    CompositeOnWhite(picture.data(), alpha.data(), pixels);
}

}  // namespace tavolet::loading
