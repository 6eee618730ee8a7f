#include "imaging/Render.h"

#include "imaging/Framebuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace tavolet {

namespace {

constexpr bool HasLevels(int bitsPerPixel) { return bitsPerPixel >= 1 && bitsPerPixel <= 8; }

constexpr int LevelCount(int bitsPerPixel) { return 1 << bitsPerPixel; }

constexpr int LevelStep(int bitsPerPixel) { return 256 / (LevelCount(bitsPerPixel) - 1); }

constexpr int ShownGray(int level, int bitsPerPixel) { return std::min(level * LevelStep(bitsPerPixel), 255); }

// The level whose shown gray is nearest to a value in 0..255; on a tie the
// upper one.
constexpr int NearestLevel(int value, int bitsPerPixel) {
    const int top = LevelCount(bitsPerPixel) - 1;
    const int below = std::min(value / LevelStep(bitsPerPixel), top);
    if (below == top) return top;
    const int above = below + 1;
    return value - ShownGray(below, bitsPerPixel) < ShownGray(above, bitsPerPixel) - value ? below : above;
}

// The level of a value already limited to 0..255, at a depth with levels.
constexpr int LevelOfLimited(int value, int bitsPerPixel, Tone tone = Tone::classic) {
    if (tone == Tone::accurate) return NearestLevel(value, bitsPerPixel);
    // The half-step rule has no divisor at 8 bits: there every value is a level.
    if (bitsPerPixel == 8) return value;
    const int levels = LevelCount(bitsPerPixel);
    const int half = 256 / (2 * levels - 2);
    const int level = ((value - 1) / half + 1) / 2;
    return std::min(level, levels - 1);
}

// What a value leaves behind for dithering. Classic: value − level × step,
// the product not limited (256 for the upper level at one bit). Accurate:
// value − the gray actually shown.
constexpr int ErrorOf(int value, int bitsPerPixel, Tone tone) {
    const int level = LevelOfLimited(value, bitsPerPixel, tone);
    return tone == Tone::accurate ? value - ShownGray(level, bitsPerPixel) : value - level * LevelStep(bitsPerPixel);
}

// The largest |error| at any depth and tone.
constexpr int LargestError() {
    int largest = 0;
    for (const Tone tone : {Tone::classic, Tone::accurate}) {
        for (int bpp = 1; bpp <= 8; ++bpp) {
            for (int value = 0; value < 256; ++value) {
                const int error = ErrorOf(value, bpp, tone);
                largest = std::max(largest, error < 0 ? -error : error);
            }
        }
    }
    return largest;
}

// Bound of what a pixel finds in its cell plus the share from its left: the
// four shares add up to 16/16 of an error, each rounded down by less than 1
// (classic), or the last one taking what the others left (accurate).
constexpr int kCellBound = LargestError() + 4;
static_assert((LargestError() * 7 >> 4) + 1 <= std::numeric_limits<std::int8_t>::max(),
              "every share fits a signed byte");

// Adjusted values beyond these bounds limit to 0 or 255 whatever a cell adds,
// so they are cut there; the table below then needs no limiting in the loop.
constexpr int kValueLow = -kCellBound - 1;
constexpr int kValueHigh = 255 + kCellBound + 1;

// Weighted sums b + 6g + 3r run to 2550; tables indexed by them save the
// division by 10 per pixel.
constexpr int kSumCount = 255 * 10 + 1;

// Unsigned and pointer-wide, so that indexing a table needs no widening.
std::size_t WeightedSum(const std::uint8_t* pixel) { return pixel[0] + 3 * (2 * std::size_t{pixel[1]} + pixel[2]); }

// The value stored in the framebuffer field, as a byte for the row buffers.
std::uint8_t FieldOf(int level, int bitsPerPixel) {
    return static_cast<std::uint8_t>(FieldOfLevel(level, bitsPerPixel));
}

// Without dithering a pixel's output depends on its weighted sum alone: the
// preview gray repeated in all four bytes of a word, and the framebuffer field.
struct PlainTable {
    std::array<std::uint32_t, kSumCount> grays{};
    std::array<std::uint8_t, kSumCount> fields{};

    PlainTable(const RenderSettings& settings, int bitsPerPixel) {
        for (int gray = 0; gray < 256; ++gray) {
            const int level = QuantizeLevel(AdjustedValue(gray, settings), bitsPerPixel, settings.tone);
            const auto shown = static_cast<std::uint32_t>(PreviewGray(level, bitsPerPixel));
            const std::uint8_t field = FieldOf(level, bitsPerPixel);
            for (int sum = gray * 10; sum < std::min(gray * 10 + 10, kSumCount); ++sum) {
                grays[static_cast<std::size_t>(sum)] = shown * 0x01010101u;
                fields[static_cast<std::size_t>(sum)] = field;
            }
        }
    }
};

// Everything a value passes on, for every value a pixel can reach before
// limiting: the limiting is folded into the table.
struct alignas(8) Diffusion {
    std::int8_t right = 0;
    std::int8_t belowLeft = 0;
    std::int8_t below = 0;
    std::int8_t belowRight = 0;
    std::uint16_t shownTwice = 0;  // preview gray in both bytes
    std::uint8_t field = 0;
};

class DitherTables {
public:
    DitherTables(const RenderSettings& settings, int bitsPerPixel) {
        std::array<std::int16_t, 256> ofGray{};
        for (int gray = 0; gray < 256; ++gray) {
            ofGray[gray] = static_cast<std::int16_t>(std::clamp(AdjustedValue(gray, settings), kValueLow, kValueHigh));
        }
        for (int sum = 0; sum < kSumCount; ++sum) valueOfSum_[sum] = ofGray[sum / 10];
        for (int reached = kLowest; reached <= kHighest; ++reached) {
            const int value = std::clamp(reached, 0, 255);
            const int level = LevelOfLimited(value, bitsPerPixel, settings.tone);
            const int error = ErrorOf(value, bitsPerPixel, settings.tone);
            const int right = (error * 7) >> 4;
            const int belowLeft = (error * 3) >> 4;
            const int below = (error * 5) >> 4;
            // Rounding every share down darkens a flat field by up to two
            // grays; the accurate tone passes on the whole error instead.
            const int belowRight = settings.tone == Tone::accurate ? error - right - belowLeft - below : error >> 4;
            diffusion_[static_cast<std::size_t>(reached - kLowest)] =
                Diffusion{static_cast<std::int8_t>(right),
                          static_cast<std::int8_t>(belowLeft),
                          static_cast<std::int8_t>(below),
                          static_cast<std::int8_t>(belowRight),
                          static_cast<std::uint16_t>(ShownGray(level, bitsPerPixel) * 0x0101),
                          FieldOf(level, bitsPerPixel)};
        }
    }

    std::ptrdiff_t valueOfSum(std::size_t sum) const { return valueOfSum_[sum]; }
    // `reached` is an adjusted value plus what the cells gave it.
    const Diffusion& of(std::ptrdiff_t reached) const {
        return diffusion_[static_cast<std::size_t>(reached - kLowest)];
    }

private:
    static constexpr int kLowest = kValueLow - kCellBound;
    static constexpr int kHighest = kValueHigh + kCellBound;
    std::array<std::int16_t, kSumCount> valueOfSum_{};
    std::array<Diffusion, kHighest - kLowest + 1> diffusion_{};
};

// Stores a run of fields at pixels pos, pos + 1, … of a framebuffer with
// `Bits`-wide fields. Whole bytes are built in a register and stored once;
// only the partial bytes at the run's ends are read first, as PackPixel does.
// Pixels whose byte lies past the framebuffer are dropped.
template <int Bits>
void PackRun(std::span<std::uint8_t> framebuffer, std::uint64_t pos, const std::uint8_t* fields, std::uint64_t count) {
    constexpr std::uint64_t kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1;
    const std::uint64_t room = framebuffer.size() * kPerByte;
    if (pos >= room) return;
    count = std::min(count, room - pos);
    std::uint8_t* bytes = framebuffer.data();
    auto packOne = [&](std::uint64_t at, unsigned field) {
        const unsigned shift = FieldShift(at, Bits);
        std::uint8_t& byte = bytes[at / kPerByte];
        byte = static_cast<std::uint8_t>((byte & ~(kMask << shift)) | ((field & kMask) << shift));
    };
    while (count > 0 && pos % kPerByte != 0) {
        packOne(pos++, *fields++);
        --count;
    }
    std::uint8_t* out = bytes + pos / kPerByte;
    for (std::uint64_t whole = count / kPerByte; whole > 0; --whole, fields += kPerByte) {
        unsigned byte = 0;
        for (std::uint64_t k = 0; k < kPerByte; ++k) byte = (byte << Bits) | fields[k];
        *out++ = static_cast<std::uint8_t>(byte);
    }
    pos += count / kPerByte * kPerByte;
    for (count %= kPerByte; count > 0; --count) packOne(pos++, *fields++);
}

using PackRunFunction = void (*)(std::span<std::uint8_t>, std::uint64_t, const std::uint8_t*, std::uint64_t);

PackRunFunction PackRunFor(int bitsPerPixel) {
    switch (FieldBits(bitsPerPixel)) {
    case 1: return &PackRun<1>;
    case 2: return &PackRun<2>;
    case 4: return &PackRun<4>;
    case 8: return &PackRun<8>;
    default: return nullptr;
    }
}

// Screen columns [first, last) of a preview row that lie on the screen, as
// columns of the picture. Pixels off the screen are never packed: a row must
// not run on into the next one, nor a picture into the framebuffer after it.
struct RowClip {
    int first = 0;
    int last = 0;
};

RowClip ClipColumns(int pictureWidth, int left, int screenWidth) {
    const std::int64_t first = std::max<std::int64_t>(0, -static_cast<std::int64_t>(left));
    const std::int64_t last = std::min<std::int64_t>(pictureWidth, static_cast<std::int64_t>(screenWidth) - left);
    if (last <= first) return {};
    return RowClip{static_cast<int>(first), static_cast<int>(last)};
}

class RowPacker {
public:
    RowPacker(std::span<std::uint8_t> framebuffer, Placement place, int pictureWidth, const DeviceInfo& device)
        : framebuffer_(framebuffer), place_(place), screenWidth_(device.width), screenHeight_(device.height) {
        if (!framebuffer.empty() && device.width > 0 && device.height > 0) packRun_ = PackRunFor(device.bitsPerPixel);
        if (packRun_ != nullptr) clip_ = ClipColumns(pictureWidth, place.left, device.width);
    }

    // `fields` holds one framebuffer field per column of picture row `row`.
    void pack(int row, const std::uint8_t* fields) const {
        if (packRun_ == nullptr || clip_.first == clip_.last) return;
        const std::int64_t y = static_cast<std::int64_t>(place_.top) + row;
        if (y < 0 || y >= screenHeight_) return;
        const std::int64_t pos = y * screenWidth_ + place_.left + clip_.first;
        packRun_(framebuffer_, static_cast<std::uint64_t>(pos), fields + clip_.first,
                 static_cast<std::uint64_t>(clip_.last - clip_.first));
    }

private:
    std::span<std::uint8_t> framebuffer_;
    Placement place_;
    std::int64_t screenWidth_ = 0;
    std::int64_t screenHeight_ = 0;
    PackRunFunction packRun_ = nullptr;
    RowClip clip_;
};

void ShowGray(std::uint8_t* pixel, std::uint8_t shown) {
    pixel[0] = shown;
    pixel[1] = shown;
    pixel[2] = shown;
}

// Two stores instead of three; both bytes of `twice` are the gray.
void ShowGrayTwice(std::uint8_t* pixel, std::uint16_t twice) {
    std::memcpy(pixel, &twice, sizeof twice);
    pixel[2] = static_cast<std::uint8_t>(twice);
}

// Row-sized scratch kept between calls, so a pass allocates nothing once warm.
template <typename T>
T* Scratch(std::vector<T>& buffer, std::size_t size) {
    if (buffer.size() < size) buffer.resize(size);
    return buffer.data();
}

void StoreWord(std::uint8_t* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }

// One row without dithering; `in` may be `out` (rendering in place).
void RenderPlainRow(const PlainTable& table, const std::uint8_t* in, std::uint8_t* out, std::uint8_t* fields,
                    int width) {
    int col = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels are twelve bytes: three word stores instead of twelve
        // byte stores. All twelve are read before any is written.
        for (; col + 4 <= width; col += 4, in += 12, out += 12) {
            const std::size_t s0 = WeightedSum(in);
            const std::size_t s1 = WeightedSum(in + 3);
            const std::size_t s2 = WeightedSum(in + 6);
            const std::size_t s3 = WeightedSum(in + 9);
            const std::uint32_t g0 = table.grays[s0];
            const std::uint32_t g1 = table.grays[s1];
            const std::uint32_t g2 = table.grays[s2];
            const std::uint32_t g3 = table.grays[s3];
            StoreWord(out, (g0 & 0x00FFFFFFu) | (g1 & 0xFF000000u));
            StoreWord(out + 4, (g1 & 0x0000FFFFu) | (g2 & 0xFFFF0000u));
            StoreWord(out + 8, (g2 & 0x000000FFu) | (g3 & 0xFFFFFF00u));
            fields[col] = table.fields[s0];
            fields[col + 1] = table.fields[s1];
            fields[col + 2] = table.fields[s2];
            fields[col + 3] = table.fields[s3];
        }
    }
    for (; col < width; ++col, in += 3, out += 3) {
        const std::size_t sum = WeightedSum(in);
        ShowGray(out, static_cast<std::uint8_t>(table.grays[sum]));
        fields[col] = table.fields[sum];
    }
}

// Reads `input` and writes `preview` (the same bitmap when rendering in
// place, or one of its size).
void RenderPlain(const PlainTable& table, const Bitmap& input, Bitmap& preview, const RowPacker& packer) {
    thread_local std::vector<std::uint8_t> fieldBuffer;
    const int width = preview.width();
    std::uint8_t* fields = Scratch(fieldBuffer, static_cast<std::size_t>(width));
    for (int r = 0; r < preview.height(); ++r) {
        RenderPlainRow(table, input.row(r), preview.row(r), fields, width);
        packer.pack(r, fields);
    }
}

// Pointer-wide, so that a value indexes the diffusion table as it is.
using Cell = std::ptrdiff_t;

// The shares one row passes on while it runs left to right: the rightward
// share and the two next-row cells still open, kept in registers so that
// each next-row cell is stored once, complete.
struct Carry {
    Cell fromLeft = 0;
    Cell behind = 0;  // next row, column col - 1, so far
    Cell here = 0;    // next row, column col, so far
};

// Dithers one pixel that found `cell`; returns the next row's cell at
// column col - 1, which no later pixel of this row touches.
inline Cell DitherPixel(const DitherTables& tables, const std::uint8_t* in, std::uint8_t* out, std::uint8_t* field,
                        Cell cell, Carry& carry) {
    const Diffusion& d = tables.of(tables.valueOfSum(WeightedSum(in)) + cell + carry.fromLeft);
    carry.fromLeft = d.right;
    const Cell done = carry.behind + d.belowLeft;
    carry.behind = carry.here + d.below;
    carry.here = d.belowRight;
    ShowGrayTwice(out, d.shownTwice);
    *field = d.field;
    return done;
}

// Floyd–Steinberg, left to right on every row. One row of cells serves as
// both the cells a row finds and those it leaves for the next: a pixel reads
// its own column and completes the column behind it. Rows go in pairs, the
// second one column behind the first and fed its cells straight from it: two
// independent chains of table look-ups keep the processor busy, where one
// row alone waits on each look-up. Sums are taken in another order than cell
// by cell; integer addition makes that the same.
class Ditherer {
public:
    Ditherer(const DitherTables& tables, const Bitmap& input, Bitmap& preview, Cell* cells, std::uint8_t* fields)
        : tables_(tables), input_(input), preview_(preview), width_(preview.width()), cells_(cells), fields_(fields) {}

    void row(int r) {
        const std::uint8_t* in = input_.row(r);
        std::uint8_t* out = preview_.row(r);
        Carry carry;
        for (int col = 0; col < width_; ++col) {
            cells_[col - 1] = DitherPixel(tables_, in + 3 * col, out + 3 * col, fields_ + col, cells_[col], carry);
        }
        cells_[width_ - 1] = carry.behind;
        cells_[width_] = carry.here;
    }

    // Rows r and r + 1; fields of row r + 1 go after the first width ones.
    void rowPair(int r) {
        const std::uint8_t* inA = input_.row(r);
        const std::uint8_t* inB = input_.row(r + 1);
        std::uint8_t* outA = preview_.row(r);
        std::uint8_t* outB = preview_.row(r + 1);
        std::uint8_t* fieldsA = fields_;
        std::uint8_t* fieldsB = fields_ + width_;
        Carry a;
        Carry b;
        DitherPixel(tables_, inA, outA, fieldsA, cells_[0], a);  // completes nothing of row B
        for (int col = 1; col < width_; ++col) {
            const Cell cellB = DitherPixel(tables_, inA + 3 * col, outA + 3 * col, fieldsA + col, cells_[col], a);
            const int c = col - 1;
            cells_[c - 1] = DitherPixel(tables_, inB + 3 * c, outB + 3 * c, fieldsB + c, cellB, b);
        }
        const int c = width_ - 1;
        cells_[c - 1] = DitherPixel(tables_, inB + 3 * c, outB + 3 * c, fieldsB + c, a.behind, b);
        cells_[width_ - 1] = b.behind;
        cells_[width_] = b.here;
    }

private:
    const DitherTables& tables_;
    const Bitmap& input_;
    Bitmap& preview_;
    int width_;
    Cell* cells_;  // cells_[-1] and cells_[width_] take the shares that leave the picture
    std::uint8_t* fields_;
};

void RenderDithered(const DitherTables& tables, const Bitmap& input, Bitmap& preview, const RowPacker& packer) {
    thread_local std::vector<Cell> cellBuffer;
    thread_local std::vector<std::uint8_t> fieldBuffer;
    const int width = preview.width();
    const std::size_t cellCount = static_cast<std::size_t>(width) + 2;
    Cell* cells = Scratch(cellBuffer, cellCount);
    std::fill(cells, cells + cellCount, 0);
    std::uint8_t* fields = Scratch(fieldBuffer, static_cast<std::size_t>(width) * 2);
    Ditherer ditherer(tables, input, preview, cells + 1, fields);
    const int height = preview.height();
    int r = 0;
    for (; r + 1 < height; r += 2) {
        ditherer.rowPair(r);
        packer.pack(r, fields);
        packer.pack(r + 1, fields + width);
    }
    if (r < height) {
        ditherer.row(r);
        packer.pack(r, fields);
    }
}

}  // namespace

int PixelGray(std::uint8_t blue, std::uint8_t green, std::uint8_t red) { return (blue + 6 * green + 3 * red) / 10; }

int AdjustedValue(int gray, const RenderSettings& settings) {
    const std::int64_t value = static_cast<std::int64_t>(gray - 128) * settings.contrast / 15 +
                               10 * static_cast<std::int64_t>(settings.brightness) - 22;
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int QuantizeLevel(int value, int bitsPerPixel, Tone tone) {
    if (!HasLevels(bitsPerPixel)) return 0;
    return LevelOfLimited(std::clamp(value, 0, 255), bitsPerPixel, tone);
}

int PreviewGray(int level, int bitsPerPixel) {
    if (!HasLevels(bitsPerPixel)) return 0;
    return std::clamp(level * LevelStep(bitsPerPixel), 0, 255);
}

void RenderLogo(const RenderSettings& settings, const Bitmap* source, Bitmap& preview, Placement place,
                const DeviceInfo& device, std::span<std::uint8_t> framebuffer) {
    if (!HasLevels(device.bitsPerPixel)) {
        if (source != nullptr) preview.assign(*source);
        return;
    }
    // The pass reads the source and writes the preview in one go instead of
    // copying first: every preview pixel is overwritten anyway.
    const Bitmap& input = source != nullptr ? *source : preview;
    if (&input != &preview) preview.resize(input.width(), input.height());
    if (preview.empty()) return;

    const RowPacker packer(framebuffer, place, preview.width(), device);
    if (settings.dither) {
        const DitherTables tables(settings, device.bitsPerPixel);
        RenderDithered(tables, input, preview, packer);
    } else {
        const PlainTable table(settings, device.bitsPerPixel);
        RenderPlain(table, input, preview, packer);
    }
}

}  // namespace tavolet
