#pragma once

#include "imaging/PictureSignatures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavolet::loading {

using tavolet::PictureKind;

// The kind the file name's ending names ("JPG", "tiff", "heic", ...); none
// for any other ending.
PictureKind KindByEnding(const std::filesystem::path& path);

// The name Qt's readers know the kind by ("png", ...); empty for the kinds
// read without Qt's readers.
const char* QtFormatName(PictureKind kind);

// The name people know the format by ("PNG", "WebP"); for a Qt format name
// outside the kinds, that name in capitals.
std::string KindName(const std::string& qtFormat);

// The names of the kinds that open here, in the order people look for
// them, joined with ", ": "BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF,
// JPEG XL, SVG" when Qt and libheif have every reader.
std::string OpeningKindNames();

// The endings of the kinds that open here, lower case, without the dot, in
// the same order: "bmp", "jpg", "jpeg", ...
std::vector<std::string> KindEndings();

}  // namespace tavolet::loading
