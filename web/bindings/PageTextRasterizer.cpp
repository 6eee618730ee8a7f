#include "web/bindings/PageTextRasterizer.h"

#include <cmath>
#include <cstddef>

namespace tavolet::web {

namespace {

using emscripten::val;

const char* AlignName(TextAlign align) {
    switch (align) {
    case TextAlign::left: return "left";
    case TextAlign::right: return "right";
    case TextAlign::center: break;
    }
    return "center";
}

// A number the page reported, or -1 when it is none (not a whole number, or negative).
double WholeNumberOf(const val& drawn, const char* name) {
    const val number = drawn[name];
    if (!number.isNumber()) return -1;
    const double value = number.as<double>();
    return std::isfinite(value) && value >= 0 && value == std::floor(value) ? value : -1;
}

}  // namespace

RasterizedText PageTextRasterizer::Rasterize(const TextRequest& request) {
    val asked = val::object();
    asked.set("text", request.utf8);
    asked.set("family", request.family);
    asked.set("size", request.pixelSize);
    asked.set("bold", request.bold);
    asked.set("align", AlignName(request.align));
    asked.set("antialiased", request.antialiased);
    asked.set("maxWidth", request.maxWidth);
    asked.set("maxHeight", request.maxHeight);
    const val drawn = page_.call<val>("rasterize", asked);

    RasterizedText result;
    if (drawn.isNull() || drawn.isUndefined()) return result;
    result.tooLarge = drawn["tooLarge"].isTrue();
    result.familyMissing = drawn["familyMissing"].isTrue();
    if (result.tooLarge) return result;
    // What comes back is checked as any outside input: a box within the room
    // asked for, and exactly one coverage per pixel.
    const double drawnWidth = WholeNumberOf(drawn, "width");
    const double drawnHeight = WholeNumberOf(drawn, "height");
    if (drawnWidth > request.maxWidth || drawnHeight > request.maxHeight) {
        result.tooLarge = true;
        return result;
    }
    const val alpha = drawn["alpha"];
    if (drawnWidth <= 0 || drawnHeight <= 0 || !alpha.instanceof (val::global("Uint8Array"))) return result;
    const int width = static_cast<int>(drawnWidth);
    const int height = static_cast<int>(drawnHeight);
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (alpha["length"].as<double>() != static_cast<double>(pixels)) return result;
    TextCoverage& coverage = result.coverage;
    coverage.alpha.resize(pixels);
    // The view is made after the allocation, which may move the module's memory.
    val(emscripten::typed_memory_view(pixels, coverage.alpha.data())).call<void>("set", alpha);
    coverage.width = width;
    coverage.height = height;
    return result;
}

}  // namespace tavolet::web
