#include "imaging/loading/Transparency.h"

#include <cstddef>

namespace tavolet::loading {

void CompositeOnWhite(Bitmap& picture, std::span<const std::uint8_t> alpha) {
    const std::size_t pixels = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
    if (picture.empty() || alpha.size() < pixels) return;
    std::uint8_t* p = picture.data();
    for (std::size_t i = 0; i < pixels; ++i, p += 3) {
        const unsigned a = alpha[i];
        if (a == 255) continue;
        const unsigned paper = 255 * (255 - a) + 127;
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + paper) / 255);
    }
}

}  // namespace tavolet::loading
