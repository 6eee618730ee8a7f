#include "imaging/loading/HeifReader.h"

#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Transparency.h"
#include "imaging/loading/WideColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <libheif/heif.h>

namespace tavolet::loading {

namespace {

// libheif's own check on each side, before ours on the area.
constexpr int kMaxSide = 1 << 16;
// What decoding takes. A picture coded whole is in the codec's frame, its
// per-block data and libheif's copy at once: per pixel and byte of sample
// depth, about 5.5 for HEVC and 6.5 for AV1 with dav1d (measured on 24 MP,
// 4:2:0 and 4:4:4 alike), and its alpha is a second picture of one plane.
// A grid of tiles only adds a tile at a time to the whole.
constexpr double kCodedWholeBytesPerPixel = 7;
constexpr double kCodedAlphaBytesPerPixel = 3;
constexpr double kGridFactor = 1.3;
// The file's meta box is read for the primary item's type; no real one
// comes near this.
constexpr std::uint64_t kMaxMetaBytes = 4u << 20;
constexpr int kMaxTopBoxes = 64;

// --- the primary item's type, from the file's meta box ------------------------------

std::uint64_t Big(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

struct Box {
    std::uint32_t type = 0;
    std::uint64_t headerBytes = 0;
    std::uint64_t size = 0;  // whole box
};

// The box starting at `at` of `data`, when it fits there.
std::optional<Box> BoxAt(std::span<const std::uint8_t> data, std::uint64_t at) {
    if (at + 8 > data.size()) return std::nullopt;
    Box box;
    box.size = Big(data.data() + at, 4);
    box.type = static_cast<std::uint32_t>(Big(data.data() + at + 4, 4));
    box.headerBytes = 8;
    if (box.size == 1) {
        if (at + 16 > data.size()) return std::nullopt;
        box.size = Big(data.data() + at + 8, 8);
        box.headerBytes = 16;
    } else if (box.size == 0) {
        box.size = data.size() - at;
    }
    if (box.size < box.headerBytes || box.size > data.size() - at) return std::nullopt;
    return box;
}

constexpr std::uint32_t FourCc(const char (&code)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// What the meta box tells before decoding: whether the primary picture is a
// grid of tiles, and the chroma of the coded pictures (from the first codec
// configuration: all the tiles of a grid share theirs).
struct Layout {
    bool grid = false;
    std::optional<heif_chroma> chroma;
    // The sizes the items claim (ispe): a tile, a thumbnail or an auxiliary
    // picture is decoded whole too.
    std::vector<std::pair<std::int64_t, std::int64_t>> itemSizes;
    bool itemPastLimits = false;
    // Whether every nclx colour box names code points libheif knows; it
    // keeps the profile it makes of one that does not.
    bool nclxKnown = true;
    // The canvases of grids and overlays, from their own data: libheif
    // allocates them as they say, whatever the items' ispe claim.
    std::vector<std::pair<std::int64_t, std::int64_t>> canvasSizes;
};

// Bits of an HEVC parameter set, emulation prevention bytes taken out.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> nal) {
        int zeros = 0;
        for (const std::uint8_t byte : nal) {
            if (zeros >= 2 && byte == 3) {
                zeros = 0;
                continue;
            }
            zeros = byte == 0 ? zeros + 1 : 0;
            bytes_.push_back(byte);
        }
    }
    // Past the end every bit reads as 0 and ok() turns false.
    std::uint32_t bits(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t byte = at_ / 8;
            const unsigned bit = byte < bytes_.size() ? (bytes_[byte] >> (7 - at_ % 8)) & 1u : 0u;
            ok_ = ok_ && byte < bytes_.size();
            value = (value << 1) | bit;
            ++at_;
        }
        return value;
    }
    // ue(v), limited to 32 bits.
    std::uint64_t unsignedExpGolomb() {
        int zeros = 0;
        while (bits(1) == 0 && ok_ && zeros < 32) ++zeros;
        return (std::uint64_t{1} << zeros) - 1 + bits(zeros);
    }
    bool ok() const { return ok_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The picture size an HEVC sequence parameter set (a NAL unit) codes: what
// libde265 allocates for it.
std::optional<std::pair<std::int64_t, std::int64_t>> SizeOfHevcSps(std::span<const std::uint8_t> nal) {
    BitReader reader(nal);
    reader.bits(16);  // NAL unit header
    reader.bits(4);   // sps_video_parameter_set_id
    const int subLayers = static_cast<int>(reader.bits(3));
    reader.bits(1);
    // profile_tier_level: the general profile and level, then the sub-layers'.
    reader.bits(88);
    reader.bits(8);
    std::vector<std::pair<bool, bool>> present;
    for (int i = 0; i < subLayers; ++i) present.emplace_back(reader.bits(1) != 0, reader.bits(1) != 0);
    if (subLayers > 0) reader.bits(2 * (8 - subLayers));
    for (const auto& [profile, level] : present) {
        if (profile) reader.bits(88);
        if (level) reader.bits(8);
    }
    reader.unsignedExpGolomb();                           // sps_seq_parameter_set_id
    if (reader.unsignedExpGolomb() == 3) reader.bits(1);  // chroma_format_idc, separate_colour_plane_flag
    const std::uint64_t width = reader.unsignedExpGolomb();
    const std::uint64_t height = reader.unsignedExpGolomb();
    if (!reader.ok()) return std::nullopt;
    return std::pair{static_cast<std::int64_t>(std::min<std::uint64_t>(width, 1ull << 40)),
                     static_cast<std::int64_t>(std::min<std::uint64_t>(height, 1ull << 40))};
}

// Reads `out.size()` bytes at an offset of the file.
using ReadFileAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// An unsigned field of 0, 4 or 8 bytes (an iloc size) at `at`, which moves on.
std::optional<std::uint64_t> Field(std::span<const std::uint8_t> data, std::size_t& at, unsigned bytes) {
    if (bytes != 0 && bytes != 2 && bytes != 4 && bytes != 8) return std::nullopt;
    if (data.size() < at + bytes) return std::nullopt;
    const std::uint64_t value = bytes == 0 ? 0 : Big(data.data() + at, static_cast<int>(bytes));
    at += bytes;
    return value;
}

// Where an item's data lies, from the iloc box: in the file (construction
// method 0) or in the meta box's idat (1), in one or more extents.
struct ItemExtent {
    bool inIdat = false;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

std::vector<ItemExtent> ExtentsOfItem(std::span<const std::uint8_t> iloc, std::uint64_t item) {
    if (iloc.size() < 8) return {};
    const unsigned version = iloc[0];
    std::size_t at = 4;
    const unsigned offsetSize = iloc[at] >> 4;
    const unsigned lengthSize = iloc[at] & 15;
    const unsigned baseSize = iloc[at + 1] >> 4;
    const unsigned indexSize = version >= 1 ? iloc[at + 1] & 15 : 0;
    at += 2;
    const std::optional<std::uint64_t> count = Field(iloc, at, version < 2 ? 2 : 4);
    if (!count) return {};
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::optional<std::uint64_t> id = Field(iloc, at, version < 2 ? 2 : 4);
        std::uint64_t method = 0;
        if (version >= 1) {
            const std::optional<std::uint64_t> word = Field(iloc, at, 2);
            if (!word) return {};
            method = *word & 15;
        }
        const std::optional<std::uint64_t> reference = Field(iloc, at, 2);
        const std::optional<std::uint64_t> base = Field(iloc, at, baseSize);
        const std::optional<std::uint64_t> extents = Field(iloc, at, 2);
        if (!id || !reference || !base || !extents) return {};
        std::vector<ItemExtent> found;
        for (std::uint64_t e = 0; e < *extents; ++e) {
            if (!Field(iloc, at, indexSize)) return {};
            const std::optional<std::uint64_t> offset = Field(iloc, at, offsetSize);
            const std::optional<std::uint64_t> length = Field(iloc, at, lengthSize);
            if (!offset || !length) return {};
            found.push_back({method == 1, *base + *offset, *length});
        }
        if (*id == item) return method <= 1 ? found : std::vector<ItemExtent>{};
    }
    return {};
}

// The sizes of the sequence parameter sets among an HEVC item's NAL units,
// each `lengthBytes` long prefixed: libde265 takes them from the data as
// well as from hvcC. At most kMaxNalUnits are looked at.
constexpr int kMaxNalUnits = 4096;

void SpsSizesInData(const ReadFileAt& readFile, const ItemExtent& extent, unsigned lengthBytes,
                    std::vector<std::pair<std::int64_t, std::int64_t>>& sizes, int& units) {
    std::uint64_t at = extent.offset;
    const std::uint64_t end = extent.offset + extent.length;
    std::array<std::uint8_t, 256> head{};
    while (at + lengthBytes + 2 <= end && units++ < kMaxNalUnits) {
        std::array<std::uint8_t, 4> prefix{};
        if (!readFile(at, std::span(prefix).first(lengthBytes))) return;
        const std::uint64_t length = Big(prefix.data(), static_cast<int>(lengthBytes));
        at += lengthBytes;
        if (length < 2 || length > end - at) return;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(length, head.size()));
        if (!readFile(at, std::span(head).first(take))) return;
        if (((head[0] >> 1) & 0x3F) == 33) {
            if (const auto size = SizeOfHevcSps(std::span(head).first(take))) sizes.push_back(*size);
        }
        at += length;
    }
}

// The canvas of a grid or overlay item from its first bytes: version, flags
// (bit 0: fields of 32 bits), then rows and columns (grid) or four fill
// samples (overlay), then width and height.
std::optional<std::pair<std::int64_t, std::int64_t>> CanvasOf(std::uint32_t type, std::span<const std::uint8_t> head) {
    if (head.size() < 2) return std::nullopt;
    const unsigned fieldBytes = (head[1] & 1) ? 4 : 2;
    std::size_t at = type == FourCc("grid") ? 4 : 10;
    const std::optional<std::uint64_t> width = Field(head, at, fieldBytes);
    const std::optional<std::uint64_t> height = Field(head, at, fieldBytes);
    if (!width || !height) return std::nullopt;
    return std::pair{static_cast<std::int64_t>(*width), static_cast<std::int64_t>(*height)};
}

// The H.273 code points libheif takes for primaries, transfer and matrix.
bool KnownNclx(unsigned primaries, unsigned transfer, unsigned matrix) {
    const bool knownPrimaries = (primaries >= 1 && primaries <= 12 && primaries != 3) || primaries == 22;
    const bool knownTransfer = transfer >= 1 && transfer <= 18 && transfer != 3;
    const bool knownMatrix = matrix <= 14 && matrix != 3;
    return knownPrimaries && knownTransfer && knownMatrix;
}

// The boxes inside `data`, each handed to `visit` with its type and body.
template <typename Visit>
void EachBox(std::span<const std::uint8_t> data, Visit visit) {
    for (std::uint64_t at = 0; at < data.size();) {
        const std::optional<Box> box = BoxAt(data, at);
        if (!box) return;
        visit(box->type, data.subspan(at + box->headerBytes, box->size - box->headerBytes));
        at += box->size;
    }
}

// The chroma an HEVC (hvcC) or AV1 (av1C) configuration codes.
std::optional<heif_chroma> ChromaOfConfiguration(std::uint32_t type, std::span<const std::uint8_t> body) {
    if (type == FourCc("hvcC") && body.size() > 16) {
        constexpr heif_chroma kByFormat[4] = {heif_chroma_monochrome, heif_chroma_420, heif_chroma_422,
                                              heif_chroma_444};
        return kByFormat[body[16] & 3];
    }
    if (type == FourCc("av1C") && body.size() > 2) {
        if (body[2] & 0x10) return heif_chroma_monochrome;
        const bool halfX = body[2] & 0x08;
        const bool halfY = body[2] & 0x04;
        return halfX && halfY ? heif_chroma_420 : halfX ? heif_chroma_422 : heif_chroma_444;
    }
    return std::nullopt;
}

// The sizes of the sequence parameter sets an hvcC configuration holds:
// after its 22 bytes, arrays of NAL units, each of a type.
std::vector<std::pair<std::int64_t, std::int64_t>> SpsSizesOfConfiguration(std::span<const std::uint8_t> hvcc) {
    std::vector<std::pair<std::int64_t, std::int64_t>> sizes;
    if (hvcc.size() < 23) return sizes;
    std::size_t at = 23;
    for (unsigned array = 0; array < hvcc[22]; ++array) {
        if (hvcc.size() < at + 3) return sizes;
        const unsigned type = hvcc[at] & 0x3F;
        const std::size_t units = Big(hvcc.data() + at + 1, 2);
        at += 3;
        for (std::size_t unit = 0; unit < units; ++unit) {
            if (hvcc.size() < at + 2) return sizes;
            const std::size_t length = Big(hvcc.data() + at, 2);
            at += 2;
            if (hvcc.size() < at + length) return sizes;
            if (type == 33) {
                if (const auto size = SizeOfHevcSps(hvcc.subspan(at, length))) sizes.push_back(*size);
            }
            at += length;
        }
    }
    return sizes;
}

// The layout from the payload of a meta box (after its version and flags).
Layout LayoutOfMeta(std::span<const std::uint8_t> meta, const ReadFileAt& readFile) {
    Layout layout;
    std::optional<std::uint64_t> primary;
    std::span<const std::uint8_t> items;
    std::span<const std::uint8_t> iloc;
    std::span<const std::uint8_t> idat;
    std::vector<std::pair<std::int64_t, std::int64_t>> spsSizes;
    unsigned nalLengthBytes = 4;
    int nalUnits = 0;
    EachBox(meta, [&](std::uint32_t type, std::span<const std::uint8_t> body) {
        if (type == FourCc("pitm") && body.size() >= 6) {
            primary = body[0] == 0 ? Big(body.data() + 4, 2) : body.size() >= 8 ? Big(body.data() + 4, 4) : 0;
        } else if (type == FourCc("iinf") && body.size() >= 6) {
            items = body.subspan(body[0] == 0 ? 6 : 8 <= body.size() ? 8 : body.size());
        } else if (type == FourCc("iloc")) {
            iloc = body;
        } else if (type == FourCc("idat")) {
            idat = body;
        } else if (type == FourCc("iprp")) {
            EachBox(body, [&](std::uint32_t inner, std::span<const std::uint8_t> properties) {
                if (inner != FourCc("ipco")) return;
                EachBox(properties, [&](std::uint32_t property, std::span<const std::uint8_t> content) {
                    if (!layout.chroma) layout.chroma = ChromaOfConfiguration(property, content);
                    // What libde265 allocates follows the parameter set, not ispe.
                    if (property == FourCc("hvcC")) {
                        const auto sizes = SpsSizesOfConfiguration(content);
                        spsSizes.insert(spsSizes.end(), sizes.begin(), sizes.end());
                        if (content.size() > 21) nalLengthBytes = (content[21] & 3u) + 1;
                    }
                    // colr: its type, then for nclx three code points of 16 bits.
                    if (property == FourCc("colr") && content.size() >= 10 &&
                        Big(content.data(), 4) == FourCc("nclx")) {
                        layout.nclxKnown =
                            layout.nclxKnown && KnownNclx(static_cast<unsigned>(Big(content.data() + 4, 2)),
                                                          static_cast<unsigned>(Big(content.data() + 6, 2)),
                                                          static_cast<unsigned>(Big(content.data() + 8, 2)));
                    }
                    // ispe: version and flags, width, height.
                    if (property == FourCc("ispe") && content.size() >= 12) {
                        const auto w = static_cast<std::int64_t>(Big(content.data() + 4, 4));
                        const auto h = static_cast<std::int64_t>(Big(content.data() + 8, 4));
                        if (w > kMaxSide || h > kMaxSide || w * h > kMaxPicturePixels) layout.itemPastLimits = true;
                        layout.itemSizes.emplace_back(w, h);
                    }
                });
            });
        }
    });
    EachBox(items, [&](std::uint32_t type, std::span<const std::uint8_t> body) {
        if (type != FourCc("infe") || body.size() < 4 || body[0] < 2) return;
        const int idBytes = body[0] == 2 ? 2 : 4;
        const std::size_t need = 4 + static_cast<std::size_t>(idBytes) + 2 + 4;
        if (body.size() < need) return;
        const std::uint64_t id = Big(body.data() + 4, idBytes);
        const auto itemType = static_cast<std::uint32_t>(Big(body.data() + 4 + idBytes + 2, 4));
        if (primary && id == *primary) layout.grid = itemType == FourCc("grid");
        const std::vector<ItemExtent> extents = ExtentsOfItem(iloc, id);
        // libheif 1.15 reads an item's data past the end of idat, taking
        // the boxes after it for the item.
        for (const ItemExtent& extent : extents) {
            if (extent.inIdat && (extent.offset > idat.size() || extent.length > idat.size() - extent.offset)) {
                layout.itemPastLimits = true;
            }
        }
        if (itemType == FourCc("hvc1")) {
            for (const ItemExtent& extent : extents) {
                if (!extent.inIdat) SpsSizesInData(readFile, extent, nalLengthBytes, spsSizes, nalUnits);
            }
            return;
        }
        if (itemType != FourCc("grid") && itemType != FourCc("iovl")) return;
        if (extents.empty() || layout.itemPastLimits) return;
        std::array<std::uint8_t, 18> head{};
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(extents[0].length, head.size()));
        std::span<const std::uint8_t> bytes;
        if (extents[0].inIdat) {
            bytes = idat.subspan(static_cast<std::size_t>(extents[0].offset), wanted);
        } else if (readFile(extents[0].offset, std::span(head).first(wanted))) {
            bytes = std::span(head).first(wanted);
        }
        const auto canvas = CanvasOf(itemType, bytes);
        if (!canvas) {
            layout.itemPastLimits = true;
            return;
        }
        const auto [w, h] = *canvas;
        if (w > kMaxSide || h > kMaxSide || w * h > kMaxPicturePixels) layout.itemPastLimits = true;
        layout.canvasSizes.push_back(*canvas);
    });
    for (const auto& [w, h] : spsSizes) {
        if (w > kMaxSide || h > kMaxSide || w * h > kMaxPicturePixels) layout.itemPastLimits = true;
        layout.itemSizes.emplace_back(w, h);
    }
    return layout;
}

// The layout, found by walking the file's top-level boxes to its meta box.
Layout ReadLayout(std::FILE* file) {
    const std::int64_t fileSize = OpenFileSize(file);
    if (fileSize <= 0) return {};
    std::uint64_t at = 0;
    for (int boxes = 0; boxes < kMaxTopBoxes && at + 8 <= static_cast<std::uint64_t>(fileSize); ++boxes) {
        std::uint8_t header[16];
        const std::size_t headerSize = std::min<std::uint64_t>(16, static_cast<std::uint64_t>(fileSize) - at);
        if (!SeekTo(file, static_cast<std::int64_t>(at)) || std::fread(header, 1, headerSize, file) != headerSize) {
            return {};
        }
        std::uint64_t size = Big(header, 4);
        std::uint64_t headerBytes = 8;
        if (size == 1 && headerSize == 16) {
            size = Big(header + 8, 8);
            headerBytes = 16;
        } else if (size == 0) {
            size = static_cast<std::uint64_t>(fileSize) - at;
        }
        if (size < headerBytes || size > static_cast<std::uint64_t>(fileSize) - at) return {};
        if (Big(header + 4, 4) == FourCc("meta")) {
            if (size - headerBytes < 4 || size > kMaxMetaBytes) return {};
            std::vector<std::uint8_t> meta(size - headerBytes - 4);
            if (!SeekTo(file, static_cast<std::int64_t>(at + headerBytes + 4)) ||
                std::fread(meta.data(), 1, meta.size(), file) != meta.size()) {
                return {};
            }
            return LayoutOfMeta(meta, [file, fileSize](std::uint64_t offset, std::span<std::uint8_t> out) {
                return offset <= static_cast<std::uint64_t>(fileSize) &&
                       out.size() <= static_cast<std::uint64_t>(fileSize) - offset &&
                       SeekTo(file, static_cast<std::int64_t>(offset)) &&
                       std::fread(out.data(), 1, out.size(), file) == out.size();
            });
        }
        at += size;
    }
    return {};
}

// --- libheif's reading from our file --------------------------------------------------

struct FileSource {
    std::FILE* file = nullptr;
    std::int64_t size = 0;
    bool readError = false;
};

std::int64_t SourcePosition(void* data) {
    auto* source = static_cast<FileSource*>(data);
#ifdef _WIN32
    return _ftelli64(source->file);
#else
    return ftello(source->file);
#endif
}

int SourceRead(void* out, std::size_t size, void* data) {
    auto* source = static_cast<FileSource*>(data);
    if (std::fread(out, 1, size, source->file) == size) return 0;
    if (std::ferror(source->file)) source->readError = true;
    return 1;
}

int SourceSeek(std::int64_t position, void* data) {
    return SeekTo(static_cast<FileSource*>(data)->file, position) ? 0 : 1;
}

heif_reader_grow_status SourceGrow(std::int64_t target, void* data) {
    return target <= static_cast<FileSource*>(data)->size ? heif_reader_grow_status_size_reached
                                                          : heif_reader_grow_status_size_beyond_eof;
}

const heif_reader kFileReader = {1, SourcePosition, SourceRead, SourceSeek, SourceGrow};

// libheif is set up once for the program and left so: its decoders are
// plugins it keeps.
void InitialiseLibheif() {
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

std::string ReasonOf(const heif_error& error, const FileSource& source) {
    if (source.readError) return std::string(kReasonReadError);
    if (error.code == heif_error_Memory_allocation_error) return std::string(kReasonNoMemory);
    return std::string(kReasonDamaged);
}

// One plane of samples.
struct Plane {
    const std::uint8_t* data = nullptr;
    int stride = 0;
    int bits = 8;
    int shiftX = 0;  // chroma: its coordinates are the picture's shifted right by these
    int shiftY = 0;

    unsigned at(int x, int y) const {
        const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y >> shiftY) * stride;
        if (bits <= 8) return row[x >> shiftX];
        std::uint16_t v;
        std::memcpy(&v, row + static_cast<std::size_t>(x >> shiftX) * 2, 2);
        return v;
    }
    double max() const { return static_cast<double>((1u << bits) - 1); }
};

// Y, Cb, Cr to R, G, B as the matrix coefficients (H.273) say.
struct YcbcrMatrix {
    bool identity = false;  // code 0: the planes hold G, B, R
    double crToR = 0, cbToG = 0, crToG = 0, cbToB = 0;
};

YcbcrMatrix MatrixOfCode(int code) {
    double kr = 0.299;
    double kb = 0.114;
    switch (code) {
    case 0: return YcbcrMatrix{true};
    case 1: kr = 0.2126, kb = 0.0722; break;
    case 4: kr = 0.30, kb = 0.11; break;
    case 7: kr = 0.212, kb = 0.087; break;
    case 9:
    case 10: kr = 0.2627, kb = 0.0593; break;
    default: break;  // BT.601, also where unspecified
    }
    const double kg = 1 - kr - kb;
    return YcbcrMatrix{false, 2 * (1 - kr), 2 * kb * (1 - kb) / kg, 2 * kr * (1 - kr) / kg, 2 * (1 - kb)};
}

}  // namespace

bool HeifDecodes(PictureKind kind) {
    InitialiseLibheif();
    if (kind == PictureKind::heic) return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
    if (kind == PictureKind::avif) return heif_have_decoder_for_format(heif_compression_AV1) != 0;
    return false;
}

struct HeifReader::State {
    FileSource source;
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleRelease> handle;
    std::unique_ptr<heif_image, ImageRelease> image;
    int width = 0;
    int height = 0;
    bool monochrome = false;
    Plane luma, blue, red, alpha;
    bool hasAlpha = false;
    bool premultiplied = false;
    bool fullRange = true;
    YcbcrMatrix matrix;
    std::optional<WideToSrgb> toSrgb;
    std::vector<std::uint16_t> samples;
    std::vector<std::uint8_t> alphaRow;
};

HeifReader::HeifReader(std::FILE* file) : state_(std::make_unique<State>()) { state_->source.file = file; }

HeifReader::~HeifReader() = default;

std::string HeifReader::decode() {
    State& s = *state_;
    InitialiseLibheif();
    s.source.size = OpenFileSize(s.source.file);
    if (s.source.size <= 0) return std::string(kReasonReadError);
    const Layout layout = ReadLayout(s.source.file);
    if (layout.itemPastLimits) return std::string(kReasonDamaged);
    if (!SeekTo(s.source.file, 0)) return std::string(kReasonReadError);

    s.context.reset(heif_context_alloc());
    if (!s.context) return std::string(kReasonNoMemory);
    heif_context_set_maximum_image_size_limit(s.context.get(), kMaxSide);
    heif_error error = heif_context_read_from_reader(s.context.get(), &kFileReader, &s.source, nullptr);
    if (error.code != heif_error_Ok) return ReasonOf(error, s.source);
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(s.context.get(), &handle);
    s.handle.reset(handle);
    if (error.code != heif_error_Ok || !handle) return ReasonOf(error, s.source);

    const std::int64_t width = heif_image_handle_get_width(handle);
    const std::int64_t height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
    if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
    // The matrix from the nclx box, when there is one; without one, libheif
    // may find it in the codec's own stream once decoded.
    heif_color_profile_nclx* boxNclx = nullptr;
    if (layout.nclxKnown && heif_image_handle_get_nclx_color_profile(handle, &boxNclx).code != heif_error_Ok) {
        boxNclx = nullptr;
    }
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> ownedBoxNclx(boxNclx);
    // Samples as coded, never blown up to interleaved RGB; planes that hold
    // G, B, R come as R, G, B.
    const bool gbr = boxNclx && boxNclx->matrix_coefficients == heif_matrix_coefficients_RGB_GBR;
    const heif_chroma chroma = gbr ? heif_chroma_444 : layout.chroma.value_or(heif_chroma_420);
    const heif_colorspace space = gbr                                ? heif_colorspace_RGB
                                  : chroma == heif_chroma_monochrome ? heif_colorspace_monochrome
                                                                     : heif_colorspace_YCbCr;

    const int lumaBits = heif_image_handle_get_luma_bits_per_pixel(handle);
    s.hasAlpha = heif_image_handle_has_alpha_channel(handle) != 0;
    const double chromaShare = chroma == heif_chroma_444   ? 2
                               : chroma == heif_chroma_422 ? 1
                               : chroma == heif_chroma_420 ? 0.5
                                                           : 0;
    const double depthBytes = lumaBits > 8 ? 2.0 : 1.0;
    const double pixels = static_cast<double>(width * height);
    const double held =
        layout.grid ? pixels * depthBytes * (1 + chromaShare + (s.hasAlpha ? 1.0 : 0.0)) * kGridFactor
                    : pixels * depthBytes * (kCodedWholeBytesPerPixel + (s.hasAlpha ? kCodedAlphaBytesPerPixel : 0.0));
    // Any other item is decoded whole, alone; one of the primary picture's
    // own size is its grid, or is counted with it.
    const std::int64_t ownWidth = heif_image_handle_get_ispe_width(handle);
    const std::int64_t ownHeight = heif_image_handle_get_ispe_height(handle);
    std::int64_t largestOther = 0;
    for (const auto& [w, h] : layout.itemSizes) {
        if (w != ownWidth || h != ownHeight) largestOther = std::max(largestOther, w * h);
    }
    const double largestItem = static_cast<double>(largestOther) * depthBytes * kCodedWholeBytesPerPixel;
    std::int64_t largestCanvas = 0;
    for (const auto& [w, h] : layout.canvasSizes) largestCanvas = std::max(largestCanvas, w * h);
    const double canvas =
        static_cast<double>(largestCanvas) * depthBytes * (1 + chromaShare + (s.hasAlpha ? 1.0 : 0.0)) * kGridFactor;
    const auto needed = static_cast<std::int64_t>(std::max({held, largestItem, canvas}));
    if (needed > kDecodeMemoryBytes) return TooMuchMemoryReason(width, height, needed);

    const std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    heif_image* image = nullptr;
    error = heif_decode_image(handle, &image, space, chroma, options.get());
    s.image.reset(image);
    if (error.code != heif_error_Ok || !image) return ReasonOf(error, s.source);
    s.width = heif_image_get_primary_width(image);
    s.height = heif_image_get_primary_height(image);
    if (s.width <= 0 || s.height <= 0) return NoPixelsReason(s.width, s.height);
    if (static_cast<std::int64_t>(s.width) * s.height > kMaxPicturePixels) return TooBigReason(s.width, s.height);

    auto plane = [&](heif_channel channel, Plane& out) {
        if (!heif_image_has_channel(image, channel)) return false;
        int stride = 0;
        out.data = heif_image_get_plane_readonly(image, channel, &stride);
        out.stride = stride;
        out.bits = heif_image_get_bits_per_pixel_range(image, channel);
        const int planeW = heif_image_get_width(image, channel);
        const int planeH = heif_image_get_height(image, channel);
        out.shiftX = planeW < s.width ? 1 : 0;
        out.shiftY = planeH < s.height ? 1 : 0;
        const bool fits =
            out.data && out.bits >= 1 && out.bits <= 16 && planeW >= (s.width + out.shiftX) >> out.shiftX &&
            planeH >= (s.height + out.shiftY) >> out.shiftY &&
            static_cast<std::int64_t>(stride) >= static_cast<std::int64_t>(planeW) * (out.bits > 8 ? 2 : 1);
        return fits;
    };
    if (gbr) {
        if (!plane(heif_channel_G, s.luma) || !plane(heif_channel_B, s.blue) || !plane(heif_channel_R, s.red)) {
            return std::string(kReasonDamaged);
        }
    } else {
        if (!plane(heif_channel_Y, s.luma)) return std::string(kReasonDamaged);
        s.monochrome = !plane(heif_channel_Cb, s.blue) || !plane(heif_channel_Cr, s.red);
    }
    if (s.hasAlpha) s.hasAlpha = plane(heif_channel_Alpha, s.alpha);
    s.premultiplied = s.hasAlpha && heif_image_is_premultiplied_alpha(image) != 0;

    // The colours: a profile if the file has one, the nclx box, or what the
    // codec's own stream says; the matrix from the nclx of either.
    ColourCoding coding;
    heif_color_profile_nclx* streamNclx = nullptr;
    if (!boxNclx && heif_image_get_nclx_color_profile(image, &streamNclx).code != heif_error_Ok) streamNclx = nullptr;
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> ownedStreamNclx(streamNclx);
    const heif_color_profile_nclx* nclx = boxNclx ? boxNclx : streamNclx;
    if (nclx) {
        coding = CodingOfCodePoints(nclx->color_primaries, nclx->transfer_characteristics);
        s.matrix = MatrixOfCode(nclx->matrix_coefficients);
        // libheif hands R, G, B out in full range.
        s.fullRange = gbr || nclx->full_range_flag != 0;
    } else {
        s.matrix = MatrixOfCode(6);
    }
    const heif_color_profile_type profileType = heif_image_handle_get_color_profile_type(handle);
    if (profileType == heif_color_profile_type_prof || profileType == heif_color_profile_type_rICC) {
        coding.icc.resize(heif_image_handle_get_raw_color_profile_size(handle));
        if (coding.icc.empty() ||
            heif_image_handle_get_raw_color_profile(handle, coding.icc.data()).code != heif_error_Ok) {
            coding.icc.clear();
        }
    }
    s.toSrgb.emplace(coding, s.monochrome);
    return {};
}

int HeifReader::width() const { return state_->width; }
int HeifReader::height() const { return state_->height; }

std::string HeifReader::read(int y, std::span<const int> columns, std::uint8_t* bgr) {
    State& s = *state_;
    const std::size_t count = columns.empty() ? static_cast<std::size_t>(s.width) : columns.size();
    const std::size_t channels = s.monochrome ? 1 : 3;
    s.samples.resize(count * channels);
    s.alphaRow.resize(count);
    // Limited range puts black at 16 and white at 235 (240 for chroma), in 8-bit terms.
    const double lumaScale = s.luma.max() / 255.0;
    const double lumaOffset = s.fullRange ? 0 : 16 * lumaScale;
    const double lumaRange = s.fullRange ? s.luma.max() : 219 * lumaScale;
    const double chromaMax = s.monochrome ? 255 : s.blue.max();
    const double chromaScale = chromaMax / 255.0;
    const double chromaOffset = s.matrix.identity ? (s.fullRange ? 0 : 16 * chromaScale) : (chromaMax + 1) / 2;
    const double chromaRange = s.fullRange ? chromaMax : (s.matrix.identity ? 219 : 224) * chromaScale;
    auto to16 = [](double v) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
    for (std::size_t i = 0; i < count; ++i) {
        const int x = columns.empty() ? static_cast<int>(i) : columns[i];
        double alpha = 1;
        if (s.hasAlpha) {
            alpha = s.alpha.at(x, y) / s.alpha.max();
            s.alphaRow[i] = static_cast<std::uint8_t>(std::lround(alpha * 255));
        } else {
            s.alphaRow[i] = 255;
        }
        // Premultiplied colours are divided by their alpha before they are converted.
        const double unpremultiply = s.premultiplied && alpha > 0 ? 1 / alpha : 1;
        const double luma = (s.luma.at(x, y) - lumaOffset) / lumaRange;
        std::uint16_t* out = s.samples.data() + i * channels;
        if (s.monochrome) {
            out[0] = to16(luma * unpremultiply);
            continue;
        }
        const double cb = (s.blue.at(x, y) - chromaOffset) / chromaRange;
        const double cr = (s.red.at(x, y) - chromaOffset) / chromaRange;
        double r, g, b;
        if (s.matrix.identity) {
            r = cr, g = luma, b = cb;
        } else {
            r = luma + s.matrix.crToR * cr;
            g = luma - s.matrix.cbToG * cb - s.matrix.crToG * cr;
            b = luma + s.matrix.cbToB * cb;
        }
        out[0] = to16(r * unpremultiply);
        out[1] = to16(g * unpremultiply);
        out[2] = to16(b * unpremultiply);
    }
    s.toSrgb->convert(s.samples.data(), static_cast<int>(count), bgr);
    if (s.hasAlpha) CompositeOnWhite(bgr, s.alphaRow.data(), count);
    return {};
}

}  // namespace tavolet::loading
