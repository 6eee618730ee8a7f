#include "imaging/Render.h"

#include "catalogue/MeasuredGrays.h"
#include "imaging/Framebuffer.h"
#include "imaging/SmoothScale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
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
// A constant, so that a build without optimisation does not work it out per use.
constexpr int kLargestError = LargestError();

// Bound of what a pixel finds in its cell plus the share from its left: the
// four shares add up to 16/16 of an error, each rounded down by less than 1
// (classic), or the last one taking what the others left (accurate).
constexpr int kCellBound = kLargestError + 4;
static_assert((kLargestError * 7 >> 4) + 1 <= std::numeric_limits<std::int8_t>::max(),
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

// The levels as the accurate tone sees them, made once per render: each
// level's light (0..1) and the level nearest to each value. Without measured
// grays a level's light is that of its preview gray, and the nearest level
// the one whose preview gray is nearest; with them the light is the panel's
// own, relative to its black and white, and the nearest level the one whose
// lightness is nearest to the value's (the upper one on a tie).
class AccurateLevels {
public:
    AccurateLevels(int bitsPerPixel, std::span<const double> lightness) {
        const int levels = LevelCount(bitsPerPixel);
        const bool measured = static_cast<int>(lightness.size()) == levels;
        for (int level = 0; level < levels; ++level) {
            light_[static_cast<std::size_t>(level)] =
                measured ? static_cast<float>(LightOfLightness(lightness[static_cast<std::size_t>(level)]))
                         : SrgbToLinear(static_cast<std::uint8_t>(ShownGray(level, bitsPerPixel)));
        }
        for (int value = 0; value < 256; ++value) {
            int level = NearestLevel(value, bitsPerPixel);
            if (measured) {
                const double wanted = LightnessOfLight(SrgbToLinear(static_cast<std::uint8_t>(value)));
                level = 0;
                for (int other = 1; other < levels; ++other) {
                    if (std::abs(lightness[static_cast<std::size_t>(other)] - wanted) <=
                        std::abs(lightness[static_cast<std::size_t>(level)] - wanted))
                        level = other;
                }
            }
            nearest_[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(level);
        }
    }

    float light(int level) const { return light_[static_cast<std::size_t>(level)]; }
    // `value` limited to 0..255.
    int nearest(int value) const { return nearest_[static_cast<std::size_t>(value)]; }

private:
    std::array<float, 256> light_{};
    std::array<std::uint8_t, 256> nearest_{};
};

// Without dithering a pixel's output depends on its weighted sum alone: the
// preview gray repeated in all four bytes of a word, and the framebuffer field.
struct PlainTable {
    std::array<std::uint32_t, kSumCount> grays{};
    std::array<std::uint8_t, kSumCount> fields{};

    PlainTable(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate) {
        for (int gray = 0; gray < 256; ++gray) {
            const int value = AdjustedValue(gray, settings);
            const int level = settings.tone == Tone::accurate ? accurate.nearest(std::clamp(value, 0, 255))
                                                              : QuantizeLevel(value, bitsPerPixel, settings.tone);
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

// The tables of the default pass: Floyd–Steinberg in the classic tone.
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
            const int level = LevelOfLimited(value, bitsPerPixel);
            const int error = ErrorOf(value, bitsPerPixel, Tone::classic);
            const int right = (error * 7) >> 4;
            const int belowLeft = (error * 3) >> 4;
            const int below = (error * 5) >> 4;
            const int belowRight = error >> 4;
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

// ---- every other method ------------------------------------------------------

// Linear light in fixed point: 0 black, kLinearOne white.
constexpr int kLinearOne = 65535;

int LinearOf(int gray) {
    return static_cast<int>(std::lround(SrgbToLinear(static_cast<std::uint8_t>(gray)) * kLinearOne));
}

// What a pixel shows once its level is known.
struct LevelLook {
    std::array<std::uint8_t, 256> shown{};
    std::array<std::uint8_t, 256> field{};

    explicit LevelLook(int bitsPerPixel) {
        for (int level = 0; level < LevelCount(bitsPerPixel); ++level) {
            shown[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(ShownGray(level, bitsPerPixel));
            field[static_cast<std::size_t>(level)] = FieldOf(level, bitsPerPixel);
        }
    }
};

// The adjusted value of every weighted sum, limited to 0..255.
std::array<std::uint8_t, kSumCount> LimitedValues(const RenderSettings& settings) {
    std::array<std::uint8_t, kSumCount> values{};
    for (int sum = 0; sum < kSumCount; ++sum) {
        values[static_cast<std::size_t>(sum)] =
            static_cast<std::uint8_t>(std::clamp(AdjustedValue(sum / 10, settings), 0, 255));
    }
    return values;
}

constexpr int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

template <const auto& Kernel>
constexpr bool FitsTheRowBuffers() {
    for (const DiffusionTap& tap : Kernel.taps) {
        if (tap.dy < 0 || tap.dy > 2 || tap.dx < -2 || tap.dx > 2) return false;
        if (tap.dy == 0 && tap.dx != 1 && tap.dx != 2) return false;
    }
    return true;
}

// The weight a pixel gives the pixel `dx` ahead on its own row.
template <const auto& Kernel>
constexpr int OwnRowWeight(int dx) {
    int weight = 0;
    for (const DiffusionTap& tap : Kernel.taps) weight += tap.dy == 0 && tap.dx == dx ? tap.weight : 0;
    return weight;
}

// floor(a / Divisor) without a branch, for |a| < 2^22: shifted to
// non-negative, where division by a constant is a multiply.
template <int Divisor>
constexpr int FloorDivBounded(int a) {
    if constexpr (std::has_single_bit(static_cast<unsigned>(Divisor))) {
        return a >> std::countr_zero(static_cast<unsigned>(Divisor));
    } else {
        constexpr unsigned kOffset = ((1u << 22) / Divisor + 1) * Divisor;
        return static_cast<int>((static_cast<unsigned>(a) + kOffset) / Divisor - kOffset / Divisor);
    }
}

// floor(a / Divisor) for |a| ≤ 4096 in 16-bit steps (an offset to make it
// non-negative, the upper half of a multiply, a shift), so that a loop over
// a row of them runs eight columns to a vector operation.
constexpr int kSmallShareBound = 4096;
template <int Divisor>
constexpr int SmallFloorDiv(int a) {
    if constexpr (std::has_single_bit(static_cast<unsigned>(Divisor))) {
        return a >> std::countr_zero(static_cast<unsigned>(Divisor));
    } else {
        constexpr unsigned kOffset = (kSmallShareBound / Divisor + 1) * Divisor;
        constexpr unsigned kMagic = (1u << 19) / Divisor + 1;
        static_assert(kSmallShareBound + kOffset <= 0xFFFF && kMagic <= 0xFFFF, "16 bits hold every step");
        const auto shifted = static_cast<std::uint16_t>(a + static_cast<int>(kOffset));
        const auto high = static_cast<std::uint16_t>(static_cast<std::uint32_t>(shifted) * kMagic >> 16);
        return (high >> 3) - static_cast<int>(kOffset / Divisor);
    }
}

template <int Divisor>
constexpr bool SmallFloorDivIsExact() {
    for (int a = -kSmallShareBound; a <= kSmallShareBound; ++a) {
        if (SmallFloorDiv<Divisor>(a) != FloorDiv(a, Divisor)) return false;
    }
    return true;
}
static_assert(SmallFloorDivIsExact<42>() && SmallFloorDivIsExact<48>() && SmallFloorDivIsExact<16>());

// What a pixel's level leaves: the level, the error, and the shares of the
// next two pixels on its own row.
struct Quantized {
    int level = 0;
    int error = 0;
    int next = 0;
    int afterNext = 0;
};

// The classic tone for any kernel, as Floyd–Steinberg has it: the error is
// value − level × step, each share rounded down on its own; a cell holds the
// sum of its shares.
template <const auto& Kernel>
class ClassicQuantizer {
public:
    // Errors and cells of the classic tone stay within ±4096.
    using Error = std::int16_t;

    ClassicQuantizer(const RenderSettings& settings, int bitsPerPixel) {
        static_assert(kLargestError * kLargestWeight <= kSmallShareBound, "every weight × error fits SmallFloorDiv");
        for (int sum = 0; sum < kSumCount; ++sum) {
            // Far beyond 0..255 the limiting decides whatever the cells add.
            base_[static_cast<std::size_t>(sum)] = std::clamp(AdjustedValue(sum / 10, settings), -1024, 1279);
        }
        for (int value = 0; value < 256; ++value) {
            const int error = ErrorOf(value, bitsPerPixel, Tone::classic);
            entries_[static_cast<std::size_t>(value)] =
                Entry{static_cast<std::int16_t>(error),
                      static_cast<std::int16_t>(share<OwnRowWeight<Kernel>(1)>(static_cast<Error>(error))),
                      static_cast<std::int16_t>(share<OwnRowWeight<Kernel>(2)>(static_cast<Error>(error))),
                      static_cast<std::uint8_t>(LevelOfLimited(value, bitsPerPixel))};
        }
    }

    int base(std::size_t sum) const { return base_[sum]; }
    static int reached(int base, int cell) { return base + cell; }
    Quantized quantize(int reached) const {
        const Entry& entry = entries_[static_cast<std::size_t>(std::clamp(reached, 0, 255))];
        return Quantized{entry.level, entry.error, entry.next, entry.afterNext};
    }
    // The share of `error` a tap of `Weight` passes on.
    template <int Weight>
    static Error share(Error error) {
        static_assert(Weight >= 0 && Weight <= kLargestWeight, "weight × error fits SmallFloorDiv");
        return static_cast<Error>(SmallFloorDiv<Kernel.divisor>(error * Weight));
    }
    // The same one pixel at a time: a look-up where the divisor is no power
    // of two.
    template <int Weight>
    int scalarShare(Error error) const {
        if constexpr (std::has_single_bit(static_cast<unsigned>(Kernel.divisor))) {
            return share<Weight>(error);
        } else {
            return sharesByWeight_[Weight][static_cast<std::size_t>(error + kLargestError)];
        }
    }

private:
    static constexpr int kLargestWeight = 8;
    using SharesOfErrors = std::array<std::int16_t, 2 * kLargestError + 1>;
    static std::array<SharesOfErrors, kLargestWeight + 1> SharesByWeight() {
        std::array<SharesOfErrors, kLargestWeight + 1> shares{};
        for (int weight = 0; weight <= kLargestWeight; ++weight) {
            for (int error = -kLargestError; error <= kLargestError; ++error) {
                shares[static_cast<std::size_t>(weight)][static_cast<std::size_t>(error + kLargestError)] =
                    static_cast<std::int16_t>(FloorDiv(error * weight, Kernel.divisor));
            }
        }
        return shares;
    }
    std::array<SharesOfErrors, kLargestWeight + 1> sharesByWeight_ = SharesByWeight();
    struct Entry {
        std::int16_t error = 0;
        std::int16_t next = 0;
        std::int16_t afterNext = 0;
        std::uint8_t level = 0;
    };
    std::array<int, kSumCount> base_{};
    std::array<Entry, 256> entries_{};
};

// The accurate tone: values are linear light, and the level is the one whose
// light is nearest. A cell holds error × weight summed, divided once when
// its pixel is reached, so that next to nothing of the error is lost.
template <const auto& Kernel>
class LinearQuantizer {
public:
    using Error = int;

    LinearQuantizer(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate) {
        const std::array<std::uint8_t, kSumCount> values = LimitedValues(settings);
        std::array<int, 256> linearOfValue{};
        for (int v = 0; v < 256; ++v) linearOfValue[static_cast<std::size_t>(v)] = LinearOf(v);
        for (std::size_t sum = 0; sum < values.size(); ++sum) base_[sum] = linearOfValue[values[sum]];
        // Levels of the same light are one choice: the upper one is taken.
        std::vector<Choice> choices;
        for (int level = 0; level < LevelCount(bitsPerPixel); ++level) {
            const int light = static_cast<int>(std::lround(accurate.light(level) * kLinearOne));
            if (!choices.empty() && choices.back().light == light) choices.pop_back();
            choices.push_back({light, level});
        }
        // Each bucket of lights holds the two choices around it (the top two
        // above the last middle) and the middle between them, from which the
        // upper one is nearer. Buckets are made small enough that no two
        // middles share one: 16 lights, as every depth's preview grays allow,
        // fewer for measured levels that lie closer.
        const auto middle = [&](std::size_t low) { return (choices[low].light + choices[low + 1].light + 1) / 2; };
        const std::size_t top = choices.size() - 1;
        shift_ = kWidestBucketShift;
        for (std::size_t low = 0; low + 2 <= top; ++low) {
            while (shift_ > 0 && middle(low + 1) - middle(low) < (1 << shift_)) --shift_;
        }
        buckets_.resize((static_cast<std::size_t>(kLinearOne) >> shift_) + 1);
        std::size_t low = 0;
        for (std::size_t i = 0; i < buckets_.size(); ++i) {
            const int start = static_cast<int>(i << shift_);
            while (low + 1 < top && 2 * start >= choices[low].light + choices[low + 1].light) ++low;
            buckets_[i] = Bucket{
                static_cast<std::uint16_t>(middle(low)), static_cast<std::uint16_t>(choices[low].light),
                static_cast<std::uint16_t>(choices[low + 1].light), static_cast<std::uint8_t>(choices[low].level),
                static_cast<std::uint8_t>(choices[low + 1].level)};
        }
    }

    int base(std::size_t sum) const { return base_[sum]; }
    // A cell's sum stays below 2^22: errors are at most kLinearOne, weights
    // add up to at most 48.
    static int reached(int base, int cell) { return base + FloorDivBounded<Kernel.divisor>(cell); }
    Quantized quantize(int reached) const {
        const int light = std::clamp(reached, 0, kLinearOne);
        const Bucket& bucket = buckets_[static_cast<std::size_t>(light) >> shift_];
        const bool upper = light >= bucket.middle;
        const int level = upper ? bucket.highLevel : bucket.lowLevel;
        const int error = light - (upper ? bucket.highLight : bucket.lowLight);
        return Quantized{level, error, share<OwnRowWeight<Kernel>(1)>(error), share<OwnRowWeight<Kernel>(2)>(error)};
    }
    template <int Weight>
    static Error share(Error error) {
        return error * Weight;
    }
    template <int Weight>
    int scalarShare(Error error) const {
        return share<Weight>(error);
    }

private:
    struct Choice {
        int light = 0;
        int level = 0;
    };
    std::array<int, kSumCount> base_{};
    static constexpr int kWidestBucketShift = 4;
    int shift_ = kWidestBucketShift;
    // Eight bytes, so that all of them stay in the first-level cache.
    struct Bucket {
        std::uint16_t middle = 0;
        std::uint16_t lowLight = 0;
        std::uint16_t highLight = 0;
        std::uint8_t lowLevel = 0;
        std::uint8_t highLevel = 0;
    };
    std::vector<Bucket> buckets_;
};

// Each row keeps the error of every pixel; cells beyond each end stay zero,
// so that shares from outside the picture need no test.
constexpr int kRowPadding = 2;

// Rows are summed in blocks of eight columns, which the compiler turns into
// vector operations; the buffers run to a whole block.
constexpr int kGatherBlock = 8;
constexpr int GatherWidth(int width) { return (width + kGatherBlock - 1) / kGatherBlock * kGatherBlock; }

// The rows' errors: the row being run, the one run with it and the two
// above, in turn. Rows above the picture are zero.
template <typename Error>
class ErrorRows {
public:
    explicit ErrorRows(int width) : stride_(static_cast<std::size_t>(GatherWidth(width)) + 2 * kRowPadding) {
        thread_local std::vector<Error> buffer;
        cells_ = Scratch(buffer, stride_ * 4);
        std::fill(cells_, cells_ + stride_ * 4, 0);
    }
    // Only the row's own columns are ever written: the padding stays zero.
    Error* of(int row) const { return cells_ + static_cast<std::size_t>(row & 3) * stride_ + kRowPadding; }

private:
    std::size_t stride_;
    Error* cells_ = nullptr;
};

// The sum a kernel's taps `FromDy` rows down and more bring to row r's
// cells, taken from the errors the rows above left: `above1` ran in
// direction Dir1, `above2` in Dir2. The rows above are complete, so the
// whole row is summed at once, with no chain between columns.
template <const auto& Kernel, typename Quantizer, int FromDy, int Dir1, int Dir2>
void GatherFromAbove(typename Quantizer::Error* cells, const typename Quantizer::Error* above1,
                     const typename Quantizer::Error* above2, int width) {
    using Error = typename Quantizer::Error;
    for (int block = 0; block < width; block += kGatherBlock) {
        // Summed into a local block first: its stores alias nothing, so the
        // compiler needs no run-time check to work on all eight at once.
        std::array<Error, kGatherBlock> sums{};
        for (int k = 0; k < kGatherBlock; ++k) {
            const int x = block + k;
            Error sum = 0;
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                const auto take = [&]<std::size_t Tap>() {
                    constexpr DiffusionTap tap = Kernel.taps[Tap];
                    if constexpr (tap.dy == 1 && FromDy <= 1) {
                        sum =
                            static_cast<Error>(sum + Quantizer::template share<tap.weight>(above1[x - Dir1 * tap.dx]));
                    } else if constexpr (tap.dy == 2 && FromDy <= 2) {
                        sum =
                            static_cast<Error>(sum + Quantizer::template share<tap.weight>(above2[x - Dir2 * tap.dx]));
                    }
                };
                (take.template operator()<I>(), ...);
            }
            (std::make_index_sequence<Kernel.kTaps>());
            sums[static_cast<std::size_t>(k)] = sum;
        }
        std::memcpy(cells + block, sums.data(), sizeof sums);
    }
}

// The sum the taps one row down bring from `above` (run left to right) to
// column x; its columns up to x + 2 are done.
template <const auto& Kernel, std::size_t Tap, typename Quantizer>
inline int TapFromRowAbove(const Quantizer& quantizer, const typename Quantizer::Error* above, int x) {
    constexpr DiffusionTap tap = Kernel.taps[Tap];
    if constexpr (tap.dy == 1) {
        return quantizer.template scalarShare<tap.weight>(above[x - tap.dx]);
    } else {
        return 0;
    }
}

template <const auto& Kernel, typename Quantizer, std::size_t... Taps>
inline int FromRowAbove(const Quantizer& quantizer, const typename Quantizer::Error* above, int x,
                        std::index_sequence<Taps...>) {
    return (0 + ... + TapFromRowAbove<Kernel, Taps>(quantizer, above, x));
}

// The shares a row gives its own next two pixels, kept in registers: the
// next pixel needs them at once, before a store could be read back.
struct Ahead {
    int next = 0;
    int afterNext = 0;
};

// One pixel whose cell from the rows above is `cell`; its error goes to
// `errors`. The chain from pixel to pixel is only the row's own shares.
template <typename Quantizer>
inline void DiffusePixel(const Quantizer& quantizer, const LevelLook& look, const std::uint8_t* in, std::uint8_t* out,
                         std::uint8_t* fields, typename Quantizer::Error* errors, int cell, Ahead& ahead, int x) {
    const int reached = quantizer.reached(quantizer.base(WeightedSum(in + 3 * x)), cell + ahead.next);
    const Quantized got = quantizer.quantize(reached);
    ahead.next = ahead.afterNext + got.next;
    ahead.afterNext = got.afterNext;
    errors[x] = static_cast<typename Quantizer::Error>(got.error);
    ShowGray(out + 3 * x, look.shown[static_cast<std::size_t>(got.level)]);
    fields[x] = look.field[static_cast<std::size_t>(got.level)];
}

// One row running in the direction `Step` (+1 left to right, −1 right to
// left); the kernel's columns are mirrored with it.
template <int Step, typename Quantizer>
void DiffuseRow(const Quantizer& quantizer, const LevelLook& look, const std::uint8_t* in, std::uint8_t* out,
                std::uint8_t* fields, const typename Quantizer::Error* cells, typename Quantizer::Error* errors,
                int width) {
    Ahead ahead;
    for (int n = 0, x = Step > 0 ? 0 : width - 1; n < width; ++n, x += Step) {
        DiffusePixel(quantizer, look, in, out, fields, errors, cells[x], ahead, x);
    }
}

// Error diffusion over the picture. Each pixel leaves its error; a row
// first sums what reaches its cells from the complete rows above, so that
// only its own shares chain pixel to pixel. Left-to-right rows go in pairs,
// the second three columns behind the first and taking the first's shares
// as they come: two independent chains keep the processor busy where one
// row alone waits on each. Integer sums do not depend on the order their
// terms come in, so the result is that of spreading each share in turn.
template <const auto& Kernel, typename Quantizer>
void RenderDiffusedWith(const Quantizer& quantizer, const LevelLook& look, bool serpentine, const Bitmap& input,
                        Bitmap& preview, const RowPacker& packer) {
    static_assert(FitsTheRowBuffers<Kernel>(), "taps reach at most two rows down and two columns aside");
    constexpr int kLag = kRowPadding + 1;
    thread_local std::vector<std::uint8_t> fieldBuffer;
    using Error = typename Quantizer::Error;
    thread_local std::vector<Error> cellBuffer;
    const int width = preview.width();
    const int height = preview.height();
    const ErrorRows<Error> errors(width);
    std::uint8_t* fieldsA = Scratch(fieldBuffer, 2 * static_cast<std::size_t>(width));
    std::uint8_t* fieldsB = fieldsA + width;
    Error* cellsA = Scratch(cellBuffer, 2 * static_cast<std::size_t>(GatherWidth(width)));
    Error* cellsB = cellsA + GatherWidth(width);
    int r = 0;
    if (!serpentine) {
        for (; r + 1 < height; r += 2) {
            GatherFromAbove<Kernel, Quantizer, 1, 1, 1>(cellsA, errors.of(r - 1), errors.of(r - 2), width);
            GatherFromAbove<Kernel, Quantizer, 2, 1, 1>(cellsB, nullptr, errors.of(r - 1), width);
            const std::uint8_t* inA = input.row(r);
            const std::uint8_t* inB = input.row(r + 1);
            std::uint8_t* outA = preview.row(r);
            std::uint8_t* outB = preview.row(r + 1);
            Error* errorsA = errors.of(r);
            Error* errorsB = errors.of(r + 1);
            Ahead aheadA;
            Ahead aheadB;
            const auto pixelA = [&](int x) {
                DiffusePixel(quantizer, look, inA, outA, fieldsA, errorsA, cellsA[x], aheadA, x);
            };
            const auto pixelB = [&](int x) {
                const int cell =
                    cellsB[x] + FromRowAbove<Kernel>(quantizer, errorsA, x, std::make_index_sequence<Kernel.kTaps>());
                DiffusePixel(quantizer, look, inB, outB, fieldsB, errorsB, cell, aheadB, x);
            };
            const int head = std::min(kLag, width);
            for (int x = 0; x < head; ++x) pixelA(x);
            for (int x = head; x < width; ++x) {
                pixelA(x);
                pixelB(x - kLag);
            }
            for (int x = width - head; x < width; ++x) pixelB(x);
            packer.pack(r, fieldsA);
            packer.pack(r + 1, fieldsB);
        }
    }
    for (; r < height; ++r) {
        const std::uint8_t* in = input.row(r);
        std::uint8_t* out = preview.row(r);
        if (!serpentine) {
            GatherFromAbove<Kernel, Quantizer, 1, 1, 1>(cellsA, errors.of(r - 1), errors.of(r - 2), width);
            DiffuseRow<1>(quantizer, look, in, out, fieldsA, cellsA, errors.of(r), width);
        } else if (r % 2 == 1) {
            GatherFromAbove<Kernel, Quantizer, 1, 1, -1>(cellsA, errors.of(r - 1), errors.of(r - 2), width);
            DiffuseRow<-1>(quantizer, look, in, out, fieldsA, cellsA, errors.of(r), width);
        } else {
            GatherFromAbove<Kernel, Quantizer, 1, -1, 1>(cellsA, errors.of(r - 1), errors.of(r - 2), width);
            DiffuseRow<1>(quantizer, look, in, out, fieldsA, cellsA, errors.of(r), width);
        }
        packer.pack(r, fieldsA);
    }
}

template <const auto& Kernel>
void RenderDiffused(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate,
                    const Bitmap& input, Bitmap& preview, const RowPacker& packer) {
    const LevelLook look(bitsPerPixel);
    if (settings.tone == Tone::accurate) {
        const LinearQuantizer<Kernel> quantizer(settings, bitsPerPixel, accurate);
        RenderDiffusedWith<Kernel>(quantizer, look, settings.serpentine, input, preview, packer);
    } else {
        const ClassicQuantizer<Kernel> quantizer(settings, bitsPerPixel);
        RenderDiffusedWith<Kernel>(quantizer, look, settings.serpentine, input, preview, packer);
    }
}

// An ordered screen: each value lies between two levels (by code value in
// the classic tone, by light in the accurate one) and shows the upper one
// where its place between them passes the screen's threshold.
class OrderedTables {
public:
    OrderedTables(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate,
                  const ThresholdScreen& screen)
        : values_(LimitedValues(settings)), mask_(screen.side - 1), thresholds_(screen.ranks.size()) {
        const auto cells = static_cast<std::uint32_t>(screen.ranks.size());
        for (std::size_t i = 0; i < screen.ranks.size(); ++i) {
            // Rank k of n splits at (k + ½) / n.
            thresholds_[i] = static_cast<std::uint16_t>(((2u * screen.ranks[i] + 1u) << 16) / (2u * cells));
        }
        const bool linear = settings.tone == Tone::accurate;
        const auto measure = [linear](int gray) {
            return linear ? static_cast<double>(SrgbToLinear(static_cast<std::uint8_t>(gray))) : gray;
        };
        const auto measureLevel = [&](int level) {
            return linear ? static_cast<double>(accurate.light(level)) : ShownGray(level, bitsPerPixel);
        };
        const int top = LevelCount(bitsPerPixel) - 1;
        for (int value = 0; value < 256; ++value) {
            // Past levels of the same light, so that the two around differ.
            int below = 0;
            while (below < top && measureLevel(below + 1) <= measure(value)) ++below;
            Split& split = splits_[static_cast<std::size_t>(value)];
            split.below = static_cast<std::uint8_t>(below);
            if (below == top) continue;
            const double low = measureLevel(below);
            const double high = measureLevel(below + 1);
            const double place = (measure(value) - low) / (high - low);
            split.place = static_cast<std::uint32_t>(std::clamp(place * 65536.0, 0.0, 65535.0));
        }
    }

    int level(std::size_t sum, int x, int y) const {
        const Split& split = splits_[values_[sum]];
        const std::size_t at = static_cast<std::size_t>(y & mask_) * static_cast<std::size_t>(mask_ + 1) +
                               static_cast<std::size_t>(x & mask_);
        return split.below + (split.place > thresholds_[at] ? 1 : 0);
    }

private:
    struct Split {
        std::uint8_t below = 0;
        std::uint32_t place = 0;  // 0..65535: from the lower level to the upper
    };
    std::array<std::uint8_t, kSumCount> values_;
    int mask_;
    std::vector<std::uint16_t> thresholds_;
    std::array<Split, 256> splits_{};
};

void RenderOrdered(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate,
                   const ThresholdScreen& screen, const Bitmap& input, Bitmap& preview, const RowPacker& packer) {
    thread_local std::vector<std::uint8_t> fieldBuffer;
    const OrderedTables tables(settings, bitsPerPixel, accurate, screen);
    const LevelLook look(bitsPerPixel);
    const int width = preview.width();
    std::uint8_t* fields = Scratch(fieldBuffer, static_cast<std::size_t>(width));
    for (int r = 0; r < preview.height(); ++r) {
        const std::uint8_t* in = input.row(r);
        std::uint8_t* out = preview.row(r);
        for (int x = 0; x < width; ++x) {
            const auto level = static_cast<std::size_t>(tables.level(WeightedSum(in + 3 * x), x, r));
            ShowGray(out + 3 * x, look.shown[level]);
            fields[x] = look.field[level];
        }
        packer.pack(r, fields);
    }
}

void RenderWithMethod(const RenderSettings& settings, int bitsPerPixel, const AccurateLevels& accurate,
                      const Bitmap& input, Bitmap& preview, const RowPacker& packer) {
    if (const ThresholdScreen* screen = ScreenOf(settings.method)) {
        RenderOrdered(settings, bitsPerPixel, accurate, *screen, input, preview, packer);
        return;
    }
    const auto diffuse = [&]<const auto & Kernel>() {
        RenderDiffused<Kernel>(settings, bitsPerPixel, accurate, input, preview, packer);
    };
    switch (settings.method) {
    case DitherMethod::atkinson: diffuse.template operator()<kAtkinsonKernel>(); break;
    case DitherMethod::jarvis: diffuse.template operator()<kJarvisKernel>(); break;
    case DitherMethod::stucki: diffuse.template operator()<kStuckiKernel>(); break;
    case DitherMethod::burkes: diffuse.template operator()<kBurkesKernel>(); break;
    case DitherMethod::sierra: diffuse.template operator()<kSierraKernel>(); break;
    case DitherMethod::sierra2: diffuse.template operator()<kSierra2Kernel>(); break;
    case DitherMethod::sierraLite: diffuse.template operator()<kSierraLiteKernel>(); break;
    default: diffuse.template operator()<kFloydSteinbergKernel>(); break;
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

std::vector<std::uint8_t> PanelGrays(const DeviceInfo& device) {
    std::vector<std::uint8_t> grays;
    if (!HasLevels(device.bitsPerPixel)) return grays;
    const int levels = LevelCount(device.bitsPerPixel);
    const std::vector<double> lightness = LevelLightnesses(device.grays, levels);
    for (int level = 0; level < levels; ++level) {
        grays.push_back(device.grays.empty() ? static_cast<std::uint8_t>(ShownGray(level, device.bitsPerPixel))
                                             : LinearToSrgb(static_cast<float>(
                                                   LightOfLightness(lightness[static_cast<std::size_t>(level)]))));
    }
    return grays;
}

void RenderLogo(const RenderSettings& settings, const Bitmap* source, Bitmap& preview, Placement place,
                const DeviceInfo& device, std::span<std::uint8_t> framebuffer, LevelGrays grays) {
    if (!HasLevels(device.bitsPerPixel)) {
        if (source != nullptr) preview.assign(*source);
        return;
    }
    // The pass reads the source and writes the preview in one go instead of
    // copying first: every preview pixel is overwritten anyway.
    const Bitmap* read = source != nullptr ? source : &preview;
    if (!settings.toneTools.Neutral()) {
        // The tools write their gray into the preview, which the pass then
        // renders in place.
        ApplyToneTools(settings.toneTools, *read, preview);
        read = &preview;
    }
    const Bitmap& input = *read;
    if (&input != &preview) preview.resize(input.width(), input.height());
    if (preview.empty()) return;

    const RowPacker packer(framebuffer, place, preview.width(), device);
    const bool measured = grays == LevelGrays::measured && !device.grays.empty();
    const AccurateLevels accurate(
        device.bitsPerPixel,
        measured ? LevelLightnesses(device.grays, LevelCount(device.bitsPerPixel)) : std::vector<double>{});
    const bool today =
        settings.method == DitherMethod::floydSteinberg && settings.tone == Tone::classic && !settings.serpentine;
    if (settings.dither && today) {
        // The default keeps its own pass, tuned for it.
        const DitherTables tables(settings, device.bitsPerPixel);
        RenderDithered(tables, input, preview, packer);
    } else if (settings.dither) {
        RenderWithMethod(settings, device.bitsPerPixel, accurate, input, preview, packer);
    } else {
        const PlainTable table(settings, device.bitsPerPixel, accurate);
        RenderPlain(table, input, preview, packer);
    }
}

}  // namespace tavolet
