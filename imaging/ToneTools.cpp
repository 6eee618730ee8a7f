#include "imaging/ToneTools.h"

#include "imaging/SmoothScale.h"
#include "imaging/WorkerThread.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace tavolet {

namespace {

// Weighted sums b + 6g + 3r run to 2550; the gray is the sum / 10, as the
// render pass takes it.
constexpr int kSumCount = 255 * 10 + 1;
std::size_t WeightedSum(const std::uint8_t* pixel) { return pixel[0] + 3 * (2 * std::size_t{pixel[1]} + pixel[2]); }

// Calls `take(x, sum)` with the weighted sum of each of the `count` pixels
// of a row.
template <typename Take>
void ForEachSum(const std::uint8_t* bgr, int count, Take take) {
    for (int x = 0; x < count; ++x, bgr += 3) take(x, WeightedSum(bgr));
}

// Auto levels lets this share of the pixels go black, and as many white.
constexpr double kClippedShare = 0.005;

// Linear light in 12 bits while sharpening: the steps of the darkest grays
// still apart, and far finer than any reader's levels.
constexpr int kLightTop = 4095;

double Gamma(const ToneTools& tools) {
    return std::isnan(tools.gamma) ? 1.0 : std::clamp(tools.gamma, kMinGamma, kMaxGamma);
}

// Whether the picture is worth two threads: below this a second one gains
// less than it costs.
bool WorthTwoBands(const Bitmap& picture) {
    constexpr std::int64_t kBandedPixels = 500'000;
    return static_cast<std::int64_t>(picture.width()) * picture.height() >= kBandedPixels &&
           std::thread::hardware_concurrency() > 1;
}

using GrayCounts = std::array<std::uint64_t, 256>;

// How many pixels of rows [first, end) have each gray.
GrayCounts CountGrays(const Bitmap& in, int first, int end) {
    static const auto grayOfSum = [] {
        std::array<std::uint8_t, kSumCount> grays{};
        for (std::size_t sum = 0; sum < grays.size(); ++sum) grays[sum] = static_cast<std::uint8_t>(sum / 10);
        return grays;
    }();
    // Four counts in turn: neighbours of the same gray do not wait on each
    // other's count. Added up before they could pass 32 bits.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    GrayCounts total{};
    const auto addUp = [&] {
        for (auto& each : counts) {
            for (std::size_t gray = 0; gray < 256; ++gray) total[gray] += std::exchange(each[gray], 0);
        }
    };
    const int rowsAtOnce = std::max(1, (1 << 30) / std::max(in.width(), 1));
    for (int y = first; y < end; ++y) {
        ForEachSum(in.row(y), in.width(), [&](int x, std::size_t sum) { ++counts[x & 3][grayOfSum[sum]]; });
        if ((y - first + 1) % rowsAtOnce == 0) addUp();
    }
    addUp();
    return total;
}

struct GrayRange {
    int low = 0;
    int high = 255;
};

// The darkest and lightest gray once kClippedShare of the pixels at either
// end is left out.
GrayRange ClippedRange(const Bitmap& in) {
    std::array<GrayCounts, 2> bands{};
    InTwoBands(in.height(), WorthTwoBands(in),
               [&](int first, int end) { bands[first == 0 ? 0 : 1] = CountGrays(in, first, end); });
    GrayCounts grays{};
    for (std::size_t gray = 0; gray < 256; ++gray) grays[gray] = bands[0][gray] + bands[1][gray];
    const auto pixels = static_cast<std::uint64_t>(in.width()) * static_cast<std::uint64_t>(in.height());
    const auto cut = static_cast<std::uint64_t>(static_cast<double>(pixels) * kClippedShare);
    GrayRange range;
    for (std::uint64_t seen = grays[0]; seen <= cut && range.low < 255; seen += grays[++range.low]) {
    }
    for (std::uint64_t seen = grays[255]; seen <= cut && range.high > 0; seen += grays[--range.high]) {
    }
    return range;
}

// The sRGB-coded gray, 0..1, that each gray becomes by auto levels and gamma.
std::array<double, 256> ToneCurve(const ToneTools& tools, const Bitmap& in) {
    const GrayRange range = tools.autoLevels ? ClippedRange(in) : GrayRange{};
    // A flat picture has nothing to stretch.
    const bool stretch = tools.autoLevels && range.low < range.high;
    const double low = DecodeSrgb(range.low / 255.0);
    const double high = DecodeSrgb(range.high / 255.0);
    const double exponent = 1 / Gamma(tools);
    std::array<double, 256> curve{};
    for (int gray = 0; gray < 256; ++gray) {
        double value = gray / 255.0;
        if (stretch) value = EncodeSrgb(std::clamp((DecodeSrgb(value) - low) / (high - low), 0.0, 1.0));
        if (exponent != 1) value = std::pow(value, exponent);
        curve[static_cast<std::size_t>(gray)] = value;
    }
    return curve;
}

std::uint8_t Shown(int gray, bool invert) { return static_cast<std::uint8_t>(invert ? 255 - gray : gray); }

// Writes `grayAt(x)` into the three bytes of pixel x of a row of `count`
// pixels.
template <typename GrayAt>
void PutGrays(GrayAt grayAt, std::uint8_t* bgr, int count) {
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Four pixels are twelve bytes: three word stores.
        for (; x + 4 <= count; x += 4, bgr += 12) {
            const std::uint32_t g0 = grayAt(x);
            const std::uint32_t g1 = grayAt(x + 1);
            const std::uint32_t g2 = grayAt(x + 2);
            const std::uint32_t g3 = grayAt(x + 3);
            // One word at a time: a store the size of three words would be
            // put together on the stack first.
            const auto store = [](std::uint8_t* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); };
            store(bgr, g0 * 0x010101u | g1 << 24);
            store(bgr + 4, g1 * 0x0101u | g2 * 0x01010000u);
            store(bgr + 8, g2 | g3 * 0x01010100u);
        }
    }
    for (; x < count; ++x, bgr += 3) {
        const std::uint8_t gray = grayAt(x);
        bgr[0] = gray;
        bgr[1] = gray;
        bgr[2] = gray;
    }
}

// Auto levels, gamma and invert: each weighted sum has its gray.
void ApplyCurve(const std::array<double, 256>& curve, bool invert, const Bitmap& in, Bitmap& out) {
    std::array<std::uint8_t, kSumCount> grays{};
    for (int sum = 0; sum < kSumCount; ++sum) {
        const auto gray = static_cast<int>(std::lround(curve[static_cast<std::size_t>(sum / 10)] * 255));
        grays[static_cast<std::size_t>(sum)] = Shown(gray, invert);
    }
    const int width = in.width();
    InTwoBands(in.height(), &in != &out && WorthTwoBands(in), [&](int first, int end) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
        for (int y = first; y < end; ++y) {
            ForEachSum(in.row(y), width,
                       [&](int x, std::size_t sum) { row[static_cast<std::size_t>(x)] = grays[sum]; });
            PutGrays([shown = row.data()](int x) { return shown[x]; }, out.row(y), width);
        }
    });
}

// The sRGB byte of each value of light while sharpening, or its negative.
const std::array<std::uint8_t, kLightTop + 1>& EncodedBytes(bool invert) {
    using Table = std::array<std::uint8_t, kLightTop + 1>;
    static const std::array<Table, 2> bytes = [] {
        std::array<Table, 2> tables{};
        for (int value = 0; value <= kLightTop; ++value) {
            const std::uint8_t gray = LinearToSrgb(static_cast<float>(value) / kLightTop);
            tables[0][static_cast<std::size_t>(value)] = gray;
            tables[1][static_cast<std::size_t>(value)] = Shown(gray, true);
        }
        return tables;
    }();
    return bytes[invert ? 1 : 0];
}

// While sharpening, light is a 16-bit sample of 0..kLightTop: eight of them
// go to a vector operation, whose minimum and maximum are signed ones.
using Sample = std::int16_t;

// The unsharp mask blurs with the binomial kernel 1 4 6 4 1 / 16 across and
// down: a discrete Gaussian of sigma exactly 1.
constexpr int kReach = 2;
inline Sample Blurred(Sample a2, Sample a1, Sample at, Sample b1, Sample b2) {
    // The sums stay within 16 bits: worked out in 16-bit steps.
    static_assert(16 * kLightTop + 8 <= 0xFFFF, "the blur's sums fit 16 bits");
    const auto sum = static_cast<std::uint16_t>(a2 + b2 + 4 * (a1 + b1) + 6 * at + 8);
    return static_cast<Sample>(sum >> 4);
}

// The amount is applied as the high half of a 16 × 16-bit product: the
// difference from the blur times 8, the amount in 8192ths. The change is
// rounded down.
constexpr int kDifferenceScale = 8;
constexpr int AmountFactor(int percent) { return percent * 8192 / 100; }
static_assert(kLightTop * kDifferenceScale <= 0x7FFF && AmountFactor(kMaxSharpen) <= 0x7FFF,
              "both factors fit 16 bits");
static_assert(kLightTop + kLightTop * kMaxSharpen / 100 <= 0x7FFF, "the sharpened value fits 16 bits");

// Columns worked on at once: a fixed count the compiler turns into vector operations.
constexpr int kBlock = 16;

// Runs `work(x, block)` over [0, count) in blocks of kBlock columns, then
// single columns; `block` is a local array of that many samples for it to
// fill and copy out: its stores alias nothing, which lets the compiler work
// on the whole block at once.
template <typename Work>
void ForBlocks(int count, Work work) {
    int x = 0;
    for (; x + kBlock <= count; x += kBlock) {
        std::array<Sample, kBlock> block;  // filled by `work`
        work(x, block);
    }
    for (; x < count; ++x) {
        std::array<Sample, 1> block;
        work(x, block);
    }
}

template <std::size_t N>
void CopyOut(Sample* to, const std::array<Sample, N>& block) {
    std::memcpy(to, block.data(), sizeof block);
}

// The unsharp mask over a band of rows, streamed: the picture's linear
// light, its rows blurred across, then down, each output row as soon as the
// rows it needs are in. A few rows of samples, whatever the picture's size;
// bands give the same rows as the whole picture at once.
class Sharpener {
public:
    Sharpener(const std::array<Sample, kSumCount>& light, int percent, bool invert, int width)
        : lightOfSum_(light),
          amount_(static_cast<Sample>(AmountFactor(std::clamp(percent, 0, kMaxSharpen)))),
          width_(width),
          stride_(static_cast<std::size_t>(width) + 2 * kReach),
          encoded_(EncodedBytes(invert)) {
        light_.resize(kRing * stride_);
        across_.resize(kRing * static_cast<std::size_t>(width));
        sharp_.resize(static_cast<std::size_t>(width));
    }

    // Output rows [first, end) of `out` from `in`, which may be `out` when
    // this is the only band: each row is read before any row above it is
    // written.
    void Run(const Bitmap& in, Bitmap& out, int first, int end) {
        const int height = in.height();
        const auto clampRow = [height](int y) { return std::clamp(y, 0, height - 1); };
        // Row y needs the light of rows y - 1 .. y + 1 and the blur across of y - 2 .. y + 2.
        int next = std::max(first - kReach, 0);
        for (int y = first; y < end; ++y) {
            for (; next <= std::min(y + kReach, height - 1); ++next) {
                ToLight(in.row(next), Light(next));
                BlurAcross(Light(next), Across(next));
            }
            Sharpen({Across(clampRow(y - 2)), Across(clampRow(y - 1)), Across(y), Across(clampRow(y + 1)),
                     Across(clampRow(y + 2))},
                    Light(clampRow(y - 1)), Light(y), Light(clampRow(y + 1)));
            PutGrays([encoded = encoded_.data(), sharp = sharp_.data()](int x) { return encoded[sharp[x]]; },
                     out.row(y), width_);
        }
    }

private:
    // Rows kept of the light and of the blur across: y - 2 .. y + 2 are in use.
    static constexpr int kRing = 2 * kReach + 2;

    // A row of light, kReach columns before its first: the edges repeated
    // there and after its last, so that no column needs an edge of its own.
    Sample* Light(int y) { return light_.data() + static_cast<std::size_t>(y % kRing) * stride_ + kReach; }
    Sample* Across(int y) { return across_.data() + static_cast<std::size_t>(y % kRing) * width_; }

    void ToLight(const std::uint8_t* bgr, Sample* light) const {
        ForEachSum(bgr, width_, [light, table = lightOfSum_.data()](int x, std::size_t sum) { light[x] = table[sum]; });
        for (int k = 1; k <= kReach; ++k) {
            light[-k] = light[0];
            light[width_ - 1 + k] = light[width_ - 1];
        }
    }

    void BlurAcross(const Sample* light, Sample* across) const {
        ForBlocks(width_, [&](int x, auto& block) {
            for (std::size_t k = 0; k < block.size(); ++k) {
                const Sample* at = light + x + static_cast<std::ptrdiff_t>(k);
                block[k] = Blurred(at[-2], at[-1], at[0], at[1], at[2]);
            }
            CopyOut(across + x, block);
        });
    }

    // Row y sharpened from its rows blurred across (y - 2 .. y + 2) and the
    // light of y and the rows beside it: blurred down, the difference from
    // the blur taken times the amount, and held within the darkest and
    // lightest of the pixel's 3 × 3 neighbourhood, so that nothing rings.
    void Sharpen(const std::array<const Sample*, 2 * kReach + 1>& across, const Sample* above, const Sample* here,
                 const Sample* below) {
        const Sample amount = amount_;
        // Named one by one: a lambda takes no structured binding in every compiler.
        const Sample* a2 = across[0];
        const Sample* a1 = across[1];
        const Sample* at = across[2];
        const Sample* b1 = across[3];
        const Sample* b2 = across[4];
        ForBlocks(width_, [&](int x, auto& sharp) {
            for (std::size_t k = 0; k < sharp.size(); ++k) {
                const std::ptrdiff_t i = x + static_cast<std::ptrdiff_t>(k);
                const auto low = [&](std::ptrdiff_t j) { return std::min(std::min(above[j], here[j]), below[j]); };
                const auto high = [&](std::ptrdiff_t j) { return std::max(std::max(above[j], here[j]), below[j]); };
                const Sample darkest = std::min(std::min(low(i - 1), low(i)), low(i + 1));
                const Sample lightest = std::max(std::max(high(i - 1), high(i)), high(i + 1));
                const Sample own = here[i];
                const auto difference =
                    static_cast<Sample>((own - Blurred(a2[i], a1[i], at[i], b1[i], b2[i])) * kDifferenceScale);
                const auto change = static_cast<Sample>((std::int32_t{difference} * amount) >> 16);
                const auto sharpened = static_cast<Sample>(own + change);
                sharp[k] = std::min(std::max(sharpened, darkest), lightest);
            }
            CopyOut(sharp_.data() + x, sharp);
        });
    }

    const std::array<Sample, kSumCount>& lightOfSum_;
    Sample amount_;
    int width_;
    std::size_t stride_;
    const std::array<std::uint8_t, kLightTop + 1>& encoded_;
    std::vector<Sample> light_;
    std::vector<Sample> across_;
    std::vector<Sample> sharp_;
};

}  // namespace

void ApplyToneTools(const ToneTools& tools, const Bitmap& in, Bitmap& out) {
    if (&out != &in) out.resize(in.width(), in.height());
    if (in.empty()) return;
    const std::array<double, 256> curve = ToneCurve(tools, in);
    if (tools.sharpen <= 0) {
        ApplyCurve(curve, tools.invert, in, out);
        return;
    }
    std::array<Sample, kSumCount> light{};
    for (int sum = 0; sum < kSumCount; ++sum) {
        const double linear = DecodeSrgb(curve[static_cast<std::size_t>(sum / 10)]);
        light[static_cast<std::size_t>(sum)] = static_cast<Sample>(std::lround(linear * kLightTop));
    }
    // A band reads rows beyond its own: in place, one band only.
    InTwoBands(in.height(), &in != &out && WorthTwoBands(in), [&](int first, int end) {
        Sharpener(light, tools.sharpen, tools.invert, in.width()).Run(in, out, first, end);
    });
}

}  // namespace tavolet
