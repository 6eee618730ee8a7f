#pragma once

#include "output/PackageLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

class OutputFile;

// XOR of the little-endian 16-bit words of data[0..count); 0 for count <= 0.
std::uint16_t Checksum16(const std::uint8_t* data, std::int32_t count);

// Fills the payload to PaddedLength with 0xFF in place (payload must have
// room), then writes header and filled payload. True when both were written
// completely.
bool WritePackage(std::uint8_t* payload, std::uint32_t payloadLength, const char* payloadName,
                  std::uint32_t payloadAddress, OutputFile& file);

// Builds the picture resource for a framebuffer in `area` (kWorkingAreaSize
// bytes, all zero), the create command's steps short of writing:
// payloadLength is its length before the fill. Returns the text to show, or
// nothing. When the package would be too large, payloadLength still tells
// its length, or is 0 when the stream does not even fit the area.
std::optional<std::string> PackPictureResource(std::uint8_t* area, const std::uint8_t* framebuffer,
                                               std::int32_t frameSize, std::int32_t width, std::int32_t height,
                                               std::int32_t bitsPerPixel, std::int32_t maxPackageSize,
                                               std::uint32_t& payloadLength);

// The whole package of the picture resource for a framebuffer, its header
// (kPackageHeaderSize bytes) then its filled payload, into `package`; the
// text to show instead, if any.
std::optional<std::string> MakePictureResourcePackage(const std::uint8_t* framebuffer, std::int32_t frameSize,
                                                      std::int32_t width, std::int32_t height,
                                                      std::int32_t bitsPerPixel, std::int32_t maxPackageSize,
                                                      std::vector<std::uint8_t>& package);

// MakePictureResourcePackage, written into `file` as its header, then its
// payload. Returns the text to show, or nothing on success.
std::optional<std::string> BuildPictureResource(OutputFile& file, const std::uint8_t* framebuffer,
                                                std::int32_t frameSize, std::int32_t width, std::int32_t height,
                                                std::int32_t bitsPerPixel, std::int32_t maxPackageSize);

}  // namespace tavolet
