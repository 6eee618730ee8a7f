#include "imaging/SmoothScale.h"

#include "imaging/WorkerThread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <thread>

namespace tavolet {

double DecodeSrgb(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double EncodeSrgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

namespace {

struct SrgbTables {
    std::array<float, 256> linear{};
    // threshold[v]: the linear value from which v + 1 is nearer than v.
    std::array<float, 256> threshold{};
    // The byte at the start of each of kBuckets equal slices of 0..1; a
    // slice is narrower than the gap between two thresholds, so the byte
    // found there is at most one short.
    static constexpr int kBuckets = 4096;
    std::array<std::uint8_t, kBuckets + 1> bucket{};

    SrgbTables() {
        for (int v = 0; v < 256; ++v) {
            linear[static_cast<std::size_t>(v)] = static_cast<float>(DecodeSrgb(v / 255.0));
            threshold[static_cast<std::size_t>(v)] = v < 255 ? static_cast<float>(DecodeSrgb((v + 0.5) / 255.0)) : 2.0f;
        }
        int v = 0;
        for (int b = 0; b <= kBuckets; ++b) {
            const float start = static_cast<float>(b) / kBuckets;
            while (v < 255 && start >= threshold[static_cast<std::size_t>(v)]) ++v;
            bucket[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v);
        }
    }
};

const SrgbTables& Tables() {
    static const SrgbTables tables;
    return tables;
}

// The encoding with the tables already at hand (the inner loops).
inline std::uint8_t Encode(const SrgbTables& t, float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    unsigned v = t.bucket[static_cast<std::size_t>(value * SrgbTables::kBuckets)];
    while (value >= t.threshold[v]) ++v;  // threshold[255] lies above 1
    return static_cast<std::uint8_t>(v);
}

// sum += weight × row. The rows never overlap; saying so lets the compiler
// work on several floats at once.
void AddWeighted(float* __restrict sum, const float* __restrict row, float weight, std::size_t count) {
    for (std::size_t j = 0; j < count; ++j) sum[j] += weight * row[j];
}

// Drops weights too small to change any byte, so that an edge that only
// touches a pixel does not make a tap of it.
constexpr double kNegligible = 1e-9;

}  // namespace

float SrgbToLinear(std::uint8_t value) { return Tables().linear[value]; }

std::uint8_t LinearToSrgb(float linear) { return Encode(Tables(), linear); }

SmoothScaler::Taps SmoothScaler::MakeTaps(int fitted, int source, std::int64_t offset, double factor) {
    Taps taps;
    taps.first.resize(static_cast<std::size_t>(fitted));
    taps.count.resize(static_cast<std::size_t>(fitted));
    taps.start.resize(static_cast<std::size_t>(fitted));
    auto add = [&](int i, int first, const double* weights, int count) {
        taps.first[static_cast<std::size_t>(i)] = first;
        taps.count[static_cast<std::size_t>(i)] = count;
        taps.start[static_cast<std::size_t>(i)] = static_cast<int>(taps.weights.size());
        for (int k = 0; k < count; ++k) taps.weights.push_back(static_cast<float>(weights[k]));
        taps.widest = std::max(taps.widest, count);
    };
    std::vector<double> weights;
    for (int i = 0; i < fitted; ++i) {
        const double at = static_cast<double>(i + offset);
        if (factor < 1.0) {
            // Enlarging: the two source pixels whose centres surround this one's.
            const double centre = (at + 0.5) * factor - 0.5;
            double base = std::floor(centre);
            double t = centre - base;
            if (base < 0) {
                base = 0;
                t = 0;
            }
            if (base >= source - 1) {
                base = source - 1;
                t = 0;
            }
            const double pair[2] = {1.0 - t, t};
            add(i, static_cast<int>(base), pair, t > kNegligible ? 2 : 1);
            continue;
        }
        // Reducing: the source interval [lo, hi) this pixel covers.
        const double lo = std::clamp(at * factor, 0.0, static_cast<double>(source));
        const double hi = std::clamp((at + 1.0) * factor, 0.0, static_cast<double>(source));
        if (hi - lo <= kNegligible) {
            const double one = 1.0;
            add(i, std::clamp(static_cast<int>(lo), 0, source - 1), &one, 1);
            continue;
        }
        int first = static_cast<int>(std::floor(lo));
        const int end = std::min(source, static_cast<int>(std::ceil(hi)));
        weights.clear();
        for (int j = first; j < end; ++j) {
            weights.push_back((std::min<double>(j + 1, hi) - std::max<double>(j, lo)) / (hi - lo));
        }
        // An edge pixel that is covered by nothing worth counting is left out.
        std::size_t skipFront = 0;
        while (skipFront + 1 < weights.size() && weights[skipFront] <= kNegligible) ++skipFront;
        std::size_t count = weights.size() - skipFront;
        while (count > 1 && weights[skipFront + count - 1] <= kNegligible) --count;
        first += static_cast<int>(skipFront);
        add(i, first, weights.data() + skipFront, static_cast<int>(count));
    }
    return taps;
}

SmoothScaler::SmoothScaler(int srcW, int srcH, const FitGeometry& geometry, int reduceNum, int reduceDen)
    : srcW_(std::max(srcW, 0)), fitW_(std::max(geometry.size.width, 0)) {
    const int fitH = std::max(geometry.size.height, 0);
    if (srcW_ == 0 || srcH <= 0 || fitW_ == 0 || fitH == 0 || geometry.fittedSpan <= 0 || reduceDen <= 0) {
        fitW_ = 0;
        return;
    }
    // Source pixels of the (reduced) picture per fitted pixel.
    const double factor =
        static_cast<double>(geometry.sourceSpan) * reduceNum / (static_cast<double>(geometry.fittedSpan) * reduceDen);
    columns_ = MakeTaps(fitW_, srcW_, geometry.offsetX, factor);
    rows_ = MakeTaps(fitH, srcH, geometry.offsetY, factor);
    firstRow_ = rows_.first.front();
    endRow_ = rows_.first.back() + rows_.count.back();
    nextRow_ = firstRow_;
    endOut_ = fitH;
    const std::size_t fittedFloats = static_cast<std::size_t>(fitW_) * 3;
    ring_.resize(fittedFloats * static_cast<std::size_t>(rows_.widest));
    sum_.resize(fittedFloats);
}

void SmoothScaler::keepFittedRows(int first, int end) {
    if (fitW_ == 0 || nextOut_ != 0 || nextRow_ != firstRow_) return;
    first = std::clamp(first, 0, endOut_);
    end = std::clamp(end, first, endOut_);
    nextOut_ = first;
    endOut_ = end;
    if (first == end) {
        endRow_ = firstRow_;  // nothing to make: done at once
        return;
    }
    // A later fitted row never starts or ends above an earlier one.
    firstRow_ = rows_.first[static_cast<std::size_t>(first)];
    endRow_ = rows_.first[static_cast<std::size_t>(end - 1)] + rows_.count[static_cast<std::size_t>(end - 1)];
    nextRow_ = firstRow_;
}

void SmoothScaler::addRow(const std::uint8_t* bgr, Bitmap& out) {
    if (fitW_ == 0 || done()) return;
    const SrgbTables& t = Tables();
    const std::size_t rowFloats = static_cast<std::size_t>(fitW_) * 3;

    // Each source pixel is decoded where a tap reads it: about once when
    // reducing, and no row of linear values is written and read back.
    const float* linear = t.linear.data();
    float* reduced = ring_.data() + static_cast<std::size_t>(nextRow_ % rows_.widest) * rowFloats;
    for (int x = 0; x < fitW_; ++x) {
        const std::size_t i = static_cast<std::size_t>(x);
        const float* w = columns_.weights.data() + columns_.start[i];
        const std::uint8_t* src = bgr + static_cast<std::size_t>(columns_.first[i]) * 3;
        float b = 0, g = 0, r = 0;
        for (int k = 0; k < columns_.count[i]; ++k, src += 3) {
            b += w[k] * linear[src[0]];
            g += w[k] * linear[src[1]];
            r += w[k] * linear[src[2]];
        }
        reduced[i * 3] = b;
        reduced[i * 3 + 1] = g;
        reduced[i * 3 + 2] = r;
    }

    while (nextOut_ < endOut_ && nextOut_ < out.height()) {
        const std::size_t y = static_cast<std::size_t>(nextOut_);
        const int first = rows_.first[y];
        const int count = rows_.count[y];
        if (first + count - 1 > nextRow_) break;
        const float* w = rows_.weights.data() + rows_.start[y];
        float* sum = sum_.data();
        std::fill(sum, sum + rowFloats, 0.0f);
        for (int k = 0; k < count; ++k) {
            AddWeighted(sum, ring_.data() + static_cast<std::size_t>((first + k) % rows_.widest) * rowFloats, w[k],
                        rowFloats);
        }
        std::uint8_t* dst = out.row(nextOut_);
        for (std::size_t j = 0; j < rowFloats; ++j) dst[j] = Encode(t, sum[j]);
        ++nextOut_;
    }
    ++nextRow_;
}

int SmoothFitBands(std::int64_t sourcePixels) {
    // Below this a second thread gains less than it costs.
    constexpr std::int64_t kBandedPixels = 4'000'000;
    return sourcePixels >= kBandedPixels && std::thread::hardware_concurrency() > 1 ? 2 : 1;
}

Bitmap SmoothFit(const Bitmap& picture, const FitGeometry& geometry) {
    Bitmap fitted(geometry.size.width, geometry.size.height);
    if (fitted.empty() || picture.empty()) return fitted;
    // The bands write disjoint rows of `fitted`.
    auto band = [&picture, &geometry, &fitted](int first, int end) {
        SmoothScaler scaler(picture.width(), picture.height(), geometry);
        scaler.keepFittedRows(first, end);
        while (!scaler.done()) scaler.addRow(picture.row(scaler.nextRow()), fitted);
    };
    const std::int64_t pixels = static_cast<std::int64_t>(picture.width()) * picture.height();
    InTwoBands(fitted.height(), SmoothFitBands(pixels) == 2, band);
    return fitted;
}

}  // namespace tavolet
