#pragma once

// Reads back what the writers put on a card (logo.bin with logo.md5, or
// ZOVIDERE.PAK) and says whether it holds up. Takes any bytes: damaged or
// hostile files give failed checks, never a crash or an unbounded allocation.

#include "catalogue/DeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavolet {

// Card files larger than this are not read at all; no reader comes near it.
constexpr std::uint64_t kMaxInspectedFileBytes = 64ull * 1024 * 1024;

inline constexpr const char* kPackageFileName = "ZOVIDERE.PAK";
inline constexpr const char* kLogoBinFileName = "logo.bin";
inline constexpr const char* kLogoMd5FileName = "logo.md5";
inline constexpr const char* kPackagePayloadName = "logo.bin";

// <cardRoot>/jinke/logo/logo.bin and logo.md5; <cardRoot>/ZOVIDERE.PAK.
std::filesystem::path CardLogoBinPath(const std::filesystem::path& cardRoot);
std::filesystem::path CardLogoMd5Path(const std::filesystem::path& cardRoot);
std::filesystem::path CardPackagePath(const std::filesystem::path& cardRoot);

struct InspectionLine {
    enum class Kind { Heading, Fact, Pass, Fail };
    Kind kind = Kind::Fact;
    std::string text;  // UTF-8, no line end
};

// One framebuffer found in a card file, as the reader stores it.
struct InspectedFrame {
    std::string name;  // "startup" or "shutdown" (file stem of its picture)
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::vector<std::uint8_t> bytes;  // exactly FramebufferSize bytes
};

struct InspectionReport {
    std::vector<InspectionLine> lines;
    // Frames whose bytes are complete, even when some other check failed.
    std::vector<InspectedFrame> frames;

    bool ok() const;
    // The failed lines' texts, in order.
    std::vector<std::string> failures() const;

    void heading(std::string text);
    void fact(std::string text);
    void pass(std::string text);
    void fail(std::string text);
    void append(InspectionReport other);
};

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

// Length of the LZSS stream in a payload padded to `paddedLength`: the one
// value that agrees with the header's low 16 bits and with the fill (the
// field cannot hold streams of 64 KiB and more). Empty when none does.
std::optional<std::uint32_t> PackageStreamLength(std::uint16_t packedLength, std::uint32_t paddedLength);

// A whole ZOVIDERE.PAK in memory. `model`, when given, is compared with the
// picture it holds.
InspectionReport InspectPackage(std::span<const std::uint8_t> file, const DeviceInfo* model);

// logo.bin in memory with the content of logo.md5 (empty when it is
// missing). The frames are only known when `model` is given.
InspectionReport InspectCardLogo(std::span<const std::uint8_t> logoBin, const std::optional<std::string>& md5Text,
                                 const DeviceInfo* model);

// A card root (its jinke/logo/logo.bin and ZOVIDERE.PAK), a logo.bin or a
// ZOVIDERE.PAK. With a model, a card root is checked for that model's kind
// of file only.
InspectionReport InspectCardPath(const std::filesystem::path& path, const DeviceInfo* model);

// The gray that each pixel of a frame shows on the reader (PreviewGray of its
// level), width × height bytes, rows top to bottom. Pixels whose byte is not
// in the frame (the dropped last partial byte) show white.
std::vector<std::uint8_t> FrameGrays(const InspectedFrame& frame);

// Reads a whole regular file of at most `limit` bytes. On failure `error`
// says why (and names the file); nothing larger is ever allocated.
struct BoundedFile {
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};
BoundedFile ReadBoundedFile(const std::filesystem::path& path, std::uint64_t limit = kMaxInspectedFileBytes);

// Text safe to print on a terminal: control bytes and invalid UTF-8 become
// \xNN escapes. For paths and names taken from the outside.
std::string PrintableText(std::string_view bytes);
std::string PrintablePath(const std::filesystem::path& path);

}  // namespace tavolet
