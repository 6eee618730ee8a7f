#include "imaging/loading/Exif.h"

#include "imaging/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavolet::loading {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::size_t kEntryBytes = 12;

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

    bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
    std::uint16_t u16(std::size_t at) const {
        const std::uint8_t* p = bytes_.data() + at;
        return big_ ? LoadBe16(p) : LoadLe16(p);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint8_t* p = bytes_.data() + at;
        return big_ ? LoadBe32(p) : LoadLe32(p);
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool big_;
};

}  // namespace

int ExifOrientation(std::span<const std::uint8_t> block) {
    static constexpr std::array<std::uint8_t, 6> kPrefix = {'E', 'x', 'i', 'f', 0, 0};
    if (block.size() >= kPrefix.size() && std::equal(kPrefix.begin(), kPrefix.end(), block.begin())) {
        block = block.subspan(kPrefix.size());
    }
    if (block.size() < 8) return 0;
    bool bigEndian = false;
    if (block[0] == 'M' && block[1] == 'M') {
        bigEndian = true;
    } else if (!(block[0] == 'I' && block[1] == 'I')) {
        return 0;
    }
    const Reader in(block, bigEndian);
    if (in.u16(2) != 42) return 0;
    const std::size_t directory = in.u32(4);
    if (!in.has(directory, 2)) return 0;
    const std::size_t count = in.u16(directory);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (!in.has(entry, kEntryBytes)) return 0;
        if (in.u16(entry) != kOrientationTag) continue;
        // One SHORT, stored in the first two bytes of the value field.
        if (in.u16(entry + 2) != kTypeShort || in.u32(entry + 4) != 1) return 0;
        const int value = in.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 0;
    }
    return 0;
}

namespace {

std::vector<std::uint8_t> ReadBlock(const ReadAt& read, std::uint64_t offset, std::uint64_t length,
                                    std::size_t limit = kMaxExifBytes) {
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::uint64_t>(length, limit)));
    if (block.empty() || !read(offset, block)) return {};
    return block;
}

}  // namespace

namespace {

struct ChunkPlace {
    std::uint64_t offset = 0;  // of the data
    std::uint64_t length = 0;
    bool found = false;
};

ChunkPlace FindPngChunk(const ReadAt& read, std::uint64_t fileSize, const char* type) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<std::uint8_t, 8> head{};
    if (fileSize < head.size() || !read(0, head) || head != kSignature) return {};
    // Chunks: length, type, data, CRC. eXIf may stand before or after the
    // image data.
    std::uint64_t at = kSignature.size();
    while (fileSize - at >= 12) {
        if (!read(at, head)) return {};
        const std::uint64_t length = LoadBe32(head.data());
        if (length > fileSize - at - 12) return {};
        if (std::memcmp(head.data() + 4, type, 4) == 0) return {at + 8, length, true};
        if (std::memcmp(head.data() + 4, "IEND", 4) == 0) return {};
        at += 12 + length;
    }
    return {};
}

}  // namespace

std::vector<std::uint8_t> PngExifBlock(const ReadAt& read, std::uint64_t fileSize) {
    const ChunkPlace place = FindPngChunk(read, fileSize, "eXIf");
    return place.found ? ReadBlock(read, place.offset, place.length) : std::vector<std::uint8_t>{};
}

bool PngHasChunk(const ReadAt& read, std::uint64_t fileSize, const char* type) {
    return FindPngChunk(read, fileSize, type).found;
}

std::vector<std::uint8_t> WebpChunk(const ReadAt& read, std::uint64_t fileSize, const char* type, std::size_t limit) {
    std::array<std::uint8_t, 12> riff{};
    if (fileSize < riff.size() || !read(0, riff)) return {};
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WEBP", 4) != 0) return {};
    // Chunks: type, length, data padded to an even size.
    std::uint64_t at = riff.size();
    std::array<std::uint8_t, 8> head{};
    while (fileSize - at >= 8) {
        if (!read(at, head)) return {};
        const std::uint64_t length = LoadLe32(head.data() + 4);
        if (length > fileSize - at - 8) return {};
        if (std::memcmp(head.data(), type, 4) == 0) return ReadBlock(read, at + 8, length, limit);
        at += 8 + length + (length & 1u);
        if (at > fileSize) return {};
    }
    return {};
}

std::vector<std::uint8_t> WebpExifBlock(const ReadAt& read, std::uint64_t fileSize) {
    return WebpChunk(read, fileSize, "EXIF", kMaxExifBytes);
}

}  // namespace tavolet::loading
