#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tavolet::loading {

// The orientation tag (0x0112) of the first image directory of an EXIF
// block: a TIFF header ("II" or "MM", 42, directory offset) with or without
// the "Exif\0\0" prefix of a JPEG APP1 segment. Returns 1..8, or 0 when the
// block has no such tag or is not a valid block. Reads only inside `block`:
// every offset is checked against its size and only one directory is read,
// so the work is bounded by the block's size.
int ExifOrientation(std::span<const std::uint8_t> block);

// Reads `out.size()` bytes at byte `offset` of a file; false when it cannot.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Largest part of an EXIF block that is read: the orientation sits in the
// first directory, near the start.
inline constexpr std::size_t kMaxExifBytes = 64 * 1024;

// The EXIF block (its first kMaxExifBytes) of a PNG file's eXIf chunk or of a
// WebP file's EXIF chunk, found by walking the chunk headers of a file of
// `fileSize` bytes. Empty when there is none or the chunks are damaged. Reads
// one header per chunk, so the work is bounded by the number of chunks.
std::vector<std::uint8_t> PngExifBlock(const ReadAt& read, std::uint64_t fileSize);
// True when a PNG file has a chunk of `type` (four letters), in the same walk.
bool PngHasChunk(const ReadAt& read, std::uint64_t fileSize, const char* type);
std::vector<std::uint8_t> WebpExifBlock(const ReadAt& read, std::uint64_t fileSize);
// The first `limit` bytes of a WebP file's first chunk of `type` (four
// letters), empty when there is none or the chunks are damaged.
std::vector<std::uint8_t> WebpChunk(const ReadAt& read, std::uint64_t fileSize, const char* type, std::size_t limit);

}  // namespace tavolet::loading
