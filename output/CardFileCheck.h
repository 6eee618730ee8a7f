#pragma once

// Reads back what the writers put on a card (logo.bin with logo.md5, or
// ZOVIDERE.PAK) and says whether it holds up. Takes any bytes: damaged or
// hostile files give failed checks, never a crash or an unbounded allocation.
// The package's checks are in PackageCheck.cpp, those of the card logo files
// in LogoFilesCheck.cpp; CardFileCheck.cpp finds and reads the files.

#include "catalogue/DeviceInfo.h"
#include "output/CardPaths.h"
#include "output/PackageLayout.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolet {

// Card files larger than this are not read at all; no reader comes near it.
constexpr std::uint64_t kMaxInspectedFileBytes = 64ull * 1024 * 1024;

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

// A card file read whole, or the text that says why not (naming the file).
// Nothing larger than `limit` is ever allocated.
struct CardFileContent {
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};
CardFileContent ReadCardFile(const std::filesystem::path& path, std::uint64_t limit = kMaxInspectedFileBytes);

// A card file read once and checked as InspectCardPath checks it: a package
// when `package` says so, else a logo.bin with the logo.md5 beside it. The
// bytes are there when the file could be read.
struct CheckedCardFile {
    std::optional<std::vector<std::uint8_t>> bytes;
    InspectionReport report;
};
CheckedCardFile CheckCardFile(const std::filesystem::path& file, bool package, const DeviceInfo* model);

}  // namespace tavolet
