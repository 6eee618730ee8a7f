#pragma once

#include "catalogue/DeviceInfo.h"
#include "imaging/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavolet {

// Decoded pictures larger than this many pixels are refused (3 bytes each in
// memory, so 1 GiB).
constexpr std::int64_t kMaxPicturePixels = (1ll << 30) / 3;

struct PictureResult {
    Bitmap bitmap;
    std::string error;  // empty on success; otherwise a message naming the file
    bool ok() const { return error.empty(); }
};

// True when the name ends in ".bmp" in any case; every other name is JPEG.
bool IsBmpName(const std::filesystem::path& path);

// The whole picture as a 24-bit bitmap.
PictureResult LoadPictureFile(const std::filesystem::path& path);

// LoadPictureFile followed by FitPicture for `device`, with the same pixels,
// but decoding row by row so that the full picture is never held in memory.
PictureResult LoadFittedPicture(const std::filesystem::path& path, const DeviceInfo& device);

}  // namespace tavolet
