#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolet::cli {

// Writes width × height gray bytes (rows top to bottom) as an 8-bit gray PNG.
// Returns the reason on failure, empty on success.
std::string WriteGrayPng(const std::filesystem::path& file, int width, int height,
                         const std::vector<std::uint8_t>& grays);

}  // namespace tavolet::cli
