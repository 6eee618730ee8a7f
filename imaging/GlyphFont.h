#pragma once

// A small pixel font of our own and the drawing the test pattern needs, in
// the reader's levels: exact at every depth, with no system font.

#include "imaging/LevelPicture.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavolet {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;  // one blank column between letters

// The seven rows of a character's glyph: printable ASCII and the Cyrillic
// letters (small ones as capitals); any other character gets a hollow box.
const std::uint8_t* GlyphRows(char32_t c);

// Width of UTF-8 `text` drawn at `scale` (each font pixel a scale × scale square).
int TextWidth(std::string_view text, int scale);

// Draws UTF-8 `text` with its top left corner at (left, top); only the
// glyphs' set pixels are changed, and nothing outside the picture.
void DrawGlyphs(LevelPicture& picture, int left, int top, std::string_view text, int scale, std::uint8_t level);

// Sets the rectangle's pixels that lie on the picture.
void FillLevels(LevelPicture& picture, int left, int top, int width, int height, std::uint8_t level);

}  // namespace tavolet
