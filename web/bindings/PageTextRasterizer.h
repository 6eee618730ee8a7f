#pragma once

#include "imaging/TextLayer.h"

#include <emscripten/val.h>

namespace tavolet::web {

// The page's TextRasterizer: the browser shapes and draws the text (its
// canvas and fonts), the core lays it onto the screen. `page` is a
// JavaScript object whose rasterize(request) returns { width, height,
// alpha (a Uint8Array of width × height coverages), tooLarge,
// familyMissing }; it must not throw.
class PageTextRasterizer final : public TextRasterizer {
public:
    explicit PageTextRasterizer(emscripten::val page) : page_(std::move(page)) {}
    RasterizedText Rasterize(const TextRequest& request) override;

private:
    emscripten::val page_;
};

}  // namespace tavolet::web
