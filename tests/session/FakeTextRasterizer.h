#pragma once

#include "imaging/TextLayer.h"

#include <algorithm>
#include <set>
#include <string>

namespace tavolet::testsupport {

// Stands in for a font: each character is a full block half the size wide
// and the size tall with a one-pixel half-covered rim, lines one size apart.
// Families other than those in `known` are "missing".
class FakeTextRasterizer final : public TextRasterizer {
public:
    std::set<std::string> known{kDefaultTextFamily};
    int calls = 0;

    RasterizedText Rasterize(const TextRequest& request) override {
        ++calls;
        RasterizedText result;
        result.familyMissing = known.count(request.family) == 0;
        int lines = 1, longest = 0, current = 0;
        for (const char c : request.utf8) {
            if (c == '\n') {
                ++lines;
                current = 0;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                longest = std::max(longest, ++current);
            }
        }
        const int cell = std::max(request.pixelSize / 2, 2);
        const int width = longest * cell;
        const int height = lines * request.pixelSize;
        if (width > request.maxWidth || height > request.maxHeight) {
            result.tooLarge = true;
            return result;
        }
        TextCoverage& c = result.coverage;
        c.width = width;
        c.height = height;
        c.alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (x % cell == 0 || y % request.pixelSize == 0) c.alpha[static_cast<std::size_t>(y) * width + x] = 128;
            }
        }
        return result;
    }
};

}  // namespace tavolet::testsupport
