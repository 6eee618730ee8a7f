#pragma once

// The kinds of picture a file is, told by its first bytes alone. The
// loader reads a file by what this says, and a card check calls a picture
// given in place of a card file by its kind.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavolet {

enum class PictureKind { none, jpeg, png, bmp, gif, webp, tiff, heic, avif, jxl, svg };

// Enough of the start of a file to tell every kind: an SVG may open with
// an XML declaration, a doctype and comments before its root element.
inline constexpr std::size_t kKindHeadBytes = 4096;

// The kind `head` (the start of a file, or all of a shorter one) is; none
// when it is none of them, or too short to tell.
PictureKind KindOfContent(std::span<const std::uint8_t> head);

// True when `whole` (a whole file) is shorter than a signature of `kind`
// and is its beginning: a file of that kind cut inside its signature.
bool CutInSignature(std::span<const std::uint8_t> whole, PictureKind kind);

// The name people know the kind by: "JPEG", "WebP", "HEIC", "JPEG XL";
// empty for none.
const char* PictureKindName(PictureKind kind);

}  // namespace tavolet
