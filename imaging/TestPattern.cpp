#include "imaging/TestPattern.h"

#include "catalogue/Catalogue.h"
#include "imaging/Framebuffer.h"
#include "imaging/GlyphFont.h"
#include "imaging/MeasuringBlock.h"
#include "text/NameText.h"

#include <algorithm>
#include <string>

namespace tavolet {

namespace {

constexpr int kGridStep = 100;
constexpr std::uint8_t kBlack = 0;

class Painter {
public:
    explicit Painter(LevelPicture& picture) : p_(picture), white_(static_cast<std::uint8_t>(picture.TopLevel())) {}

    std::uint8_t white() const { return white_; }
    void fill(int x, int y, int w, int h, std::uint8_t level) { FillLevels(p_, x, y, w, h, level); }
    void dot(int x, int y, std::uint8_t level) { fill(x, y, 1, 1, level); }
    void text(int x, int y, const std::string& text, int scale) { DrawGlyphs(p_, x, y, text, scale, kBlack); }
    void outline(int x, int y, int w, int h, std::uint8_t level) {
        fill(x, y, w, 1, level);
        fill(x, y + h - 1, w, 1, level);
        fill(x, y, 1, h, level);
        fill(x + w - 1, y, 1, h, level);
    }
    // Text on a white box one font pixel wider all round, so that the grid
    // does not run through it.
    void label(int x, int y, const std::string& text, int scale) {
        if (text.empty()) return;
        fill(x - scale, y - scale, TextWidth(text, scale) + 2 * scale, kGlyphHeight * scale + 2 * scale, white_);
        DrawGlyphs(p_, x, y, text, scale, kBlack);
    }

private:
    LevelPicture& p_;
    std::uint8_t white_;
};

constexpr int kLabelInset = 10;  // font pixels from the edge to the grid's numbers
constexpr const char* kTopText = "TOP";

// The columns the arrow and its text take at the top.
struct ArrowSpan {
    int left = 0;
    int right = 0;
    int middle = 0;
    int head = 0;
};
ArrowSpan ArrowSpanOf(int width, int scale) {
    const int middle = width / 2;
    const int head = 8 * scale;
    return {middle - head, middle + head + 2 * scale + TextWidth(kTopText, scale), middle, head};
}

// Dashed lines every kGridStep pixels, two on, two off, with the
// coordinate beside each line at the top and the left edge.
void DrawGrid(Painter& paint, int width, int height, int patternScale) {
    // "1000" stays within a grid step.
    const int scale = std::min(patternScale, 3);
    for (int x = kGridStep; x < width; x += kGridStep) {
        for (int y = 0; y < height; y += 4) paint.fill(x, y, 1, 2, kBlack);
    }
    for (int y = kGridStep; y < height; y += kGridStep) {
        for (int x = 0; x < width; x += 4) paint.fill(x, y, 2, 1, kBlack);
    }
    const int inset = kLabelInset * scale + 3;
    const ArrowSpan arrow = ArrowSpanOf(width, scale);
    for (int x = kGridStep; x < width; x += kGridStep) {
        const std::string text = std::to_string(x);
        const int left = x + 2 * scale;
        // The arrow's place is kept clear.
        if (left + TextWidth(text, scale) + scale >= arrow.left && left - scale <= arrow.right) continue;
        if (left + TextWidth(text, scale) + scale >= width - 2) continue;
        paint.label(left, inset, text, scale);
    }
    for (int y = kGridStep; y + (kGlyphHeight + 3) * scale < height - 2; y += kGridStep)
        paint.label(inset, y + 2 * scale, std::to_string(y), scale);
}

// The outermost pixels, and a solid square just inside each corner.
void DrawFrame(Painter& paint, int width, int height, int scale) {
    paint.outline(0, 0, width, height, kBlack);
    const int mark = 6 * scale;
    for (const int x : {2, width - 2 - mark}) {
        for (const int y : {2, height - 2 - mark}) paint.fill(x, y, mark, mark, kBlack);
    }
}

// An arrow pointing at the top edge, in the middle, and "TOP" beside it.
// Returns the row below it.
int DrawArrow(Painter& paint, int width, int scale) {
    const int tip = 3;
    const ArrowSpan span = ArrowSpanOf(width, scale);
    for (int row = 0; row < span.head; ++row) paint.fill(span.middle - row, tip + row, 2 * row + 1, 1, kBlack);
    const int stem = 2 * scale + 1;
    paint.fill(span.middle - stem / 2, tip + span.head, stem, 10 * scale, kBlack);
    paint.label(span.middle + span.head + 2 * scale, tip + 2 * scale, kTopText, scale);
    return tip + span.head + 10 * scale;
}

// The largest scale at which `text` fits `room` pixels, 0 when none does.
int ScaleToFit(const std::string& text, int room, int scale) {
    while (scale > 0 && TextWidth(text, scale) > room) --scale;
    return scale;
}

// `text` in lines that fit `room` at scale 1: broken at blanks, a word
// longer than a line between its characters.
std::vector<std::string> Wrapped(const std::string& text, int room) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        const std::string character = text.substr(i, next - i);
        if (!line.empty() && TextWidth(line + character, 1) > room) {
            const std::size_t blank = line.rfind(' ');
            if (character != " " && blank != std::string::npos && blank > 0) {
                lines.push_back(line.substr(0, blank));
                line = line.substr(blank + 1);
            } else {
                lines.push_back(line);
                line.clear();
            }
        }
        if (!(line.empty() && character == " ")) line += character;
        i = next;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every level as a swatch with its number under it: one row for up to 16
// levels, 16 rows of 16 at 8 bits.
std::vector<LevelBand> DrawBands(Painter& paint, int left, int top, int room, int bandsHeight, int levels, int scale) {
    std::vector<LevelBand> bands;
    const int columns = std::min(levels, 16);
    const int rows = levels / columns;
    const int cellWidth = room / columns;
    if (cellWidth < 1) return bands;
    // Sixteen rows of numbers are kept small, to leave room for the swatches.
    const int labelScale = ScaleToFit(std::to_string(levels - 1), cellWidth - 2, rows > 1 ? 1 : scale);
    const int labelHeight = labelScale > 0 ? (kGlyphHeight + 2) * labelScale : 0;
    const int swatchHeight = std::max(2, bandsHeight / rows - labelHeight);
    for (int level = 0; level < levels; ++level) {
        const LevelBand band{level, left + level % columns * cellWidth,
                             top + level / columns * (swatchHeight + labelHeight), cellWidth, swatchHeight};
        paint.fill(band.left, band.top, band.width, band.height + labelHeight, paint.white());
        paint.fill(band.left, band.top, band.width, band.height, static_cast<std::uint8_t>(level));
        if (labelScale > 0) {
            const std::string number = std::to_string(level);
            paint.text(band.left + (cellWidth - TextWidth(number, labelScale)) / 2, band.top + band.height + labelScale,
                       number, labelScale);
        }
        bands.push_back(band);
    }
    return bands;
}

// Vertical and horizontal one-pixel lines, a one-pixel and a two-pixel
// checker board, side by side in squares of `side`.
void DrawFineBlock(Painter& paint, int left, int top, int side) {
    const std::uint8_t w = paint.white();
    for (int k = 0; k < 4; ++k) {
        const int x0 = left + k * (side + side / 8);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const bool dark = k == 0   ? x % 2 == 0
                                  : k == 1 ? y % 2 == 0
                                  : k == 2 ? (x + y) % 2 == 0
                                           : (x / 2 + y / 2) % 2 == 0;
                paint.dot(x0 + x, top + y, dark ? kBlack : w);
            }
        }
    }
}

// The tallest run of `below`'s rows that the message area leaves free
// where it crosses `below`'s columns: the area is drawn last and would
// cover the block.
ScreenRect RowsForTheBlock(ScreenRect below, const DeviceInfo& device) {
    if (below.height <= 0 || device.messageWidth <= 0 || device.messageHeight <= 0) return below;
    const std::int64_t left = device.messageLeft;
    const std::int64_t top = device.messageTop;
    const std::int64_t right = left + device.messageWidth;
    const std::int64_t bottom = top + device.messageHeight;
    if (right <= below.left || left >= below.right() || bottom <= below.top || top >= below.bottom()) return below;
    const int above = static_cast<int>(std::max<std::int64_t>(0, top - below.top));
    const int after = static_cast<int>(std::max<std::int64_t>(0, below.bottom() - bottom));
    if (above >= after) return {below.left, below.top, below.width, above};
    return {below.left, below.bottom() - after, below.width, after};
}

}  // namespace

std::optional<TestPattern> DrawTestPattern(const DeviceInfo& device) {
    if (!HasPixelLayout(device.bitsPerPixel) || device.width <= 0 || device.height <= 0 ||
        std::int64_t{device.width} * device.height > kMaxPatternPixels)
        return std::nullopt;
    TestPattern pattern;
    LevelPicture& picture = pattern.picture;
    picture.width = device.width;
    picture.height = device.height;
    picture.bitsPerPixel = device.bitsPerPixel;
    picture.levels.assign(static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height),
                          static_cast<std::uint8_t>(picture.TopLevel()));
    Painter paint(picture);
    const int width = device.width;
    const int height = device.height;
    const int scale = std::max(1, std::min(width, height) / 300);

    DrawGrid(paint, width, height, scale);
    // Clear of the grid's numbers on the left.
    const int margin = (kLabelInset + 2) * scale + 3 + TextWidth("0000", scale);
    const int room = width - 2 * margin;
    int y = DrawArrow(paint, width, scale) + 6 * scale;

    const std::string title = "TAVOLET TEST PATTERN";
    paint.label(margin, y, title, ScaleToFit(title, room, 2 * scale));
    y += (kGlyphHeight + 4) * 2 * scale;

    const int levels = 1 << device.bitsPerPixel;
    const int bandsHeight = levels > 16 ? std::max(16 * 12, height / 3) : std::max(24, height / 4);
    pattern.bands = DrawBands(paint, margin, y, room, bandsHeight, levels, scale);
    int bandsRight = margin;
    for (const LevelBand& band : pattern.bands) {
        y = std::max(y, band.top + band.height + (kGlyphHeight + 2) * scale);
        bandsRight = std::max(bandsRight, band.left + band.width);
    }
    // Around the swatches, so that white shows as a band too.
    if (!pattern.bands.empty()) {
        const int top = pattern.bands.front().top;
        paint.outline(margin - 2, top - 2, bandsRight - margin + 4, y - top + 4, kBlack);
    }
    y += 6 * scale;

    const int side = std::max(8, std::min(room / 5, 64 * scale));
    DrawFineBlock(paint, margin, y, side);
    y += side + 6 * scale;

    // The catalogue line; when it does not fit at the pattern's scale, the
    // name and the numbers each get a line.
    const std::string line = DisplayNameUtf8(CatalogueLineOf(device));
    const std::string name = DisplayNameUtf8(device.name);
    const std::vector<std::string> lines = ScaleToFit(line, room, scale) == scale
                                               ? std::vector<std::string>{line}
                                               : std::vector<std::string>{name, line.substr(name.size())};
    for (const std::string& text : lines) {
        const int fitting = ScaleToFit(text, room, scale);
        for (const std::string& part : fitting > 0 ? std::vector<std::string>{text} : Wrapped(text, room)) {
            paint.label(margin, y, part, std::max(1, fitting));
            y += (kGlyphHeight + 3) * std::max(1, fitting);
        }
    }
    const std::string facts = std::to_string(width) + " x " + std::to_string(height) + ", " +
                              std::to_string(device.bitsPerPixel) + " bpp, " + std::to_string(levels) + " levels";
    const int factsScale = std::max(1, ScaleToFit(facts, room, scale));
    paint.label(margin, y, facts, factsScale);
    y += (kGlyphHeight + 3) * factsScale + 6 * scale;

    const ScreenRect free = RowsForTheBlock({margin, y, room, height - 3 - y}, device);
    pattern.measuring = LayOutMeasuringBlock(device, free, scale);
    if (pattern.measuring) DrawMeasuringBlock(*pattern.measuring, PatternCodeOf(device), picture);

    if (device.messageWidth > 0 && device.messageHeight > 0) {
        // The catalogue's numbers are arbitrary: the part on the screen is outlined.
        const auto clip = [](std::int64_t v, int limit) {
            return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
        };
        const int left = clip(device.messageLeft, width);
        const int top = clip(device.messageTop, height);
        const int right = clip(std::int64_t{device.messageLeft} + device.messageWidth, width);
        const int bottom = clip(std::int64_t{device.messageTop} + device.messageHeight, height);
        if (right > left && bottom > top) {
            // Kept clear of the grid, as the reader keeps it for its own text.
            paint.fill(left, top, right - left, bottom - top, paint.white());
            paint.outline(left, top, right - left, bottom - top, kBlack);
            if (right - left > 4 && bottom - top > 4)
                paint.outline(left + 2, top + 2, right - left - 4, bottom - top - 4, kBlack);
            const std::string text = "MESSAGE AREA";
            const int textScale = std::max(1, std::min(scale, (bottom - top - 8) / kGlyphHeight));
            if (bottom - top >= kGlyphHeight + 8)
                paint.label(left + 6 * textScale, top + (bottom - top - kGlyphHeight * textScale) / 2, text, textScale);
        }
    }
    DrawFrame(paint, width, height, scale);
    return pattern;
}

}  // namespace tavolet
