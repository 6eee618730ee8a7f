#pragma once

#include "imaging/TextLayer.h"

#include <memory>

namespace tavolet {

class OwnGuiApplication;

// Text shaped by Qt's text layout and drawn with QPainter: full hinting at
// small sizes, no antialiasing when the request asks for a clean threshold.
// Needs a QGuiApplication; when there is none (the command line), it starts
// its own (OwnGuiApplication) for its lifetime.
class QtTextRasterizer final : public TextRasterizer {
public:
    QtTextRasterizer();
    ~QtTextRasterizer() override;
    QtTextRasterizer(const QtTextRasterizer&) = delete;
    QtTextRasterizer& operator=(const QtTextRasterizer&) = delete;

    RasterizedText Rasterize(const TextRequest& request) override;

    // True when the font family is installed (case aside).
    static bool HasFamily(const std::string& family);

private:
    std::unique_ptr<OwnGuiApplication> application_;
};

}  // namespace tavolet
