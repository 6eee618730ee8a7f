#pragma once

// ZOVIDERE.PAK, the firmware package some readers take their logo from: a
// 1024-byte header, then a payload padded to a multiple of 256 bytes. The
// payload is a picture resource: a 4096-byte "PictureResource" block, a
// 32-byte picture header and the LZSS stream of one framebuffer. Every offset
// and constant of the format lives here; the writer (Package.cpp) and the
// check (PackageCheck.cpp) both build on these.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavolet {

// --- package header -----------------------------------------------------------

constexpr std::uint32_t kPackageHeaderSize = 1024;
// The payload's name, with its terminating zero within the field.
constexpr std::size_t kPayloadNameOffset = 0;
constexpr std::size_t kPayloadNameField = 14;
constexpr std::size_t kChecksumOffset = 14;        // 16 bits
constexpr std::size_t kPayloadAddressOffset = 16;  // 32 bits
constexpr std::size_t kPaddedLengthOffset = 28;    // 32 bits
constexpr std::size_t kMagicOffset = 992;
constexpr std::array<std::uint8_t, 5> kMagic{'W', 'O', 'L', 'F', 0};
// The payload's length is rounded up to this with bytes 0xFF.
constexpr std::uint32_t kPaddingUnit = 256;

// The logo's payload: its name and where the reader loads it.
inline constexpr const char* kPackagePayloadName = "logo.bin";
constexpr std::uint32_t kPictureResourceAddress = 0x600000;

// (payloadLength + 255) with the low 8 bits cleared.
constexpr std::uint32_t PaddedLength(std::uint32_t payloadLength) {
    return (payloadLength + (kPaddingUnit - 1)) & ~(kPaddingUnit - 1);
}

// --- picture resource (the payload) ----------------------------------------------

// The payload is built in an area of this size: the reader takes no more.
constexpr std::size_t kWorkingAreaSize = 262144;

// "PictureResource" with its zero, a count of 1 and the picture header's
// offset; zero bytes up to the picture header.
constexpr std::size_t kResourceBlockSize = 4096;
constexpr std::array<std::uint8_t, 16> kResourceName{'P', 'i', 'c', 't', 'u', 'r', 'e', 'R',
                                                     'e', 's', 'o', 'u', 'r', 'c', 'e', 0};
constexpr std::size_t kResourceCountOffset = 16;        // 32 bits
constexpr std::size_t kResourceHeaderOffsetField = 32;  // 32 bits

// The picture header: 16-bit fields, each keeping the low 16 bits of its
// value, then "LOGO" and zero bytes.
constexpr std::size_t kPictureHeaderOffset = kResourceBlockSize;
constexpr std::size_t kPictureHeaderSize = 32;
constexpr std::uint16_t kPictureVersion = 1;
constexpr std::size_t kPictureVersionField = 0;
constexpr std::size_t kPictureWidthField = 2;
constexpr std::size_t kPictureBitsPerPixelField = 4;
constexpr std::size_t kPictureBytesPerRowField = 6;
constexpr std::size_t kPictureHeightField = 8;
constexpr std::size_t kPicturePackedLengthField = 10;  // low 16 bits of the stream's length
constexpr std::size_t kPictureReservedField = 12;      // 4 zero bytes
constexpr std::size_t kPictureTagField = 16;
constexpr std::array<std::uint8_t, 5> kPictureTag{'L', 'O', 'G', 'O', 0};

// The LZSS stream follows the picture header.
constexpr std::size_t kPictureStreamOffset = kPictureHeaderOffset + kPictureHeaderSize;
static_assert(kPictureStreamOffset == 4128);
static_assert(kWorkingAreaSize % kPaddingUnit == 0, "the fill of a payload in the area stays in the area");

// Bytes of one framebuffer row as the picture header states it: width over
// pixels per byte, truncating. Empty for depths without a pixel layout.
std::optional<std::int32_t> BytesPerRow(std::int32_t width, std::int32_t bitsPerPixel);

// --- writing ---------------------------------------------------------------------

// The 1024-byte package header for a filled payload. A name longer than 13
// characters is cut so that its zero stays in the field.
void MakePackageHeader(std::uint8_t header[kPackageHeaderSize], const char* payloadName, std::uint16_t checksum,
                       std::uint32_t payloadAddress, std::uint32_t paddedLength);

// Writes the "PictureResource" block into the first kResourceBlockSize bytes
// of a zeroed payload.
void FillResourceBlock(std::uint8_t* payload);

// Writes the picture header at kPictureHeaderOffset of a zeroed payload.
void FillPictureHeader(std::uint8_t* payload, std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                       std::int32_t bytesPerRow, std::int32_t packedLength);

// --- reading ---------------------------------------------------------------------

// The 1024-byte package header, field by field.
struct PackageHeaderFields {
    std::string payloadName;        // bytes before the first zero of the 14-byte field
    bool payloadNameEnded = false;  // a zero byte lies within the 14 bytes
    std::uint16_t checksum = 0;
    std::uint32_t payloadAddress = 0;
    std::uint32_t paddedLength = 0;
    bool magicOk = false;     // "WOLF" and its zero byte at offset 992
    bool restIsZero = false;  // every byte no field uses is zero
};

// Empty when fewer than 1024 bytes are given.
std::optional<PackageHeaderFields> ParsePackageHeader(std::span<const std::uint8_t> file);

// The picture header at payload offset 4096 (32 bytes).
struct PictureHeaderFields {
    std::uint16_t version = 0;
    std::uint16_t width = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint16_t bytesPerRow = 0;
    std::uint16_t height = 0;
    std::uint16_t packedLength = 0;  // low 16 bits of the stream length
    bool reservedZero = false;       // bytes 12..15 of the header
    bool tagOk = false;              // "LOGO", its zero byte and eleven zero bytes
};

// Empty when the payload ends before the end of the picture header.
std::optional<PictureHeaderFields> ParsePictureHeader(std::span<const std::uint8_t> payload);

}  // namespace tavolet
