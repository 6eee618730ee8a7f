#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"
#include "imaging/Render.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// A line of text over the picture (the owner's name and phone): shaped and
// drawn at the reader's resolution by a TextRasterizer, then laid onto the
// rendered screen, never scaled or dithered.

enum class TextAlign { left, center, right };
enum class TextInk { black, white };
enum class TextPlate { none, white, black };

// What the rasteriser is asked for. Lines are broken at '\n'.
struct TextRequest {
    std::string utf8;
    std::string family;
    int pixelSize = 0;  // the font's pixel size on the reader's screen
    bool bold = false;
    TextAlign align = TextAlign::center;
    // Off at one bit per pixel: hinted glyphs drawn as a clean threshold.
    bool antialiased = true;
    // The largest box worth drawing; a layout past it is reported as too
    // large without being drawn.
    int maxWidth = 0;
    int maxHeight = 0;
};

// How much of each pixel the glyphs cover, 0 (none) to 255 (inside a
// glyph), rows top to bottom.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

struct RasterizedText {
    TextCoverage coverage;
    bool tooLarge = false;       // the layout exceeds maxWidth × maxHeight
    bool familyMissing = false;  // drawn in the default family instead
};

// Shapes and draws text. Front ends supply one (Qt's text layout in the
// window and the command line); tests of the core a fake one.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual RasterizedText Rasterize(const TextRequest& request) = 0;
};

// The family used when none is given or the one asked for is missing.
inline constexpr const char* kDefaultTextFamily = "DejaVu Sans";
inline constexpr int kMinTextSize = 6;
inline constexpr int kMaxTextSize = 400;

// Room between the glyphs and the edge of the plate, on every side.
int TextPadding(int pixelSize);

// The text layer as laid onto the screen: the coverage inside its padding,
// with its ink and plate. The box is width × height screen pixels.
struct TextStamp {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width × height, the padding at 0
    TextInk ink = TextInk::black;
    TextPlate plate = TextPlate::none;
};

TextStamp MakeTextStamp(const TextCoverage& glyphs, int padding, TextInk ink, TextPlate plate);

// The level a stamp pixel shows at `bitsPerPixel` over `underLevel`: the
// plate's level under it where there is a plate, then the glyph's coverage
// mixed in and the result taken to the nearest level. Full coverage is
// exactly the ink's level; at one bit half coverage is the threshold.
int StampedLevel(const TextStamp& stamp, std::uint8_t coverage, int underLevel, int bitsPerPixel);

// Lays the stamp onto a framebuffer of `device` (already rendered) with its
// top left corner at `place`. Pixels off the screen are left out; nothing
// outside `framebuffer` is touched. Depths without levels are left as they are.
void StampText(const TextStamp& stamp, Placement place, const DeviceInfo& device, std::span<std::uint8_t> framebuffer);

// The stamp's box as the reader shows it, in preview grays: what lies under
// it (the rendered picture `picture` at `picturePlace`, the screen's white
// elsewhere) with the stamp laid on. `out` becomes the box's size.
void ComposeTextPreview(const TextStamp& stamp, Placement place, const Bitmap& picture, Placement picturePlace,
                        int bitsPerPixel, Bitmap& out);

}  // namespace tavolet
