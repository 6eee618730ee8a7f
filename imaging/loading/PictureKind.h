#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace tavolet::loading {

// The kinds of picture known by the signature at the start of the file.
enum class PictureKind { none, jpeg, png, bmp, gif, webp, tiff };

// Enough of the start of a file for every signature.
inline constexpr std::size_t kSignatureBytes = 12;

// The kind whose signature `head` (the start of a file) begins with; none
// when no signature matches in full.
PictureKind KindBySignature(std::span<const std::uint8_t> head);

// The kind the file name's ending names ("JPG", "tiff", ...); none for any
// other ending.
PictureKind KindByEnding(const std::filesystem::path& path);

// True when `whole` (a whole file) is shorter than a signature of `kind` and
// is its beginning: a file of that kind cut inside its signature.
bool CutInSignature(std::span<const std::uint8_t> whole, PictureKind kind);

// The name Qt's readers know the kind by ("png", ...).
const char* QtFormatName(PictureKind kind);

// The name people know the format by ("PNG", "WebP"); for a Qt format name
// outside the kinds, that name in capitals.
std::string KindName(const std::string& qtFormat);

// The names of the kinds that open here, in the order people look for
// them, joined with ", ": "BMP, JPEG, PNG, GIF, WebP, TIFF" when Qt has
// every reader.
std::string OpeningKindNames();

}  // namespace tavolet::loading
