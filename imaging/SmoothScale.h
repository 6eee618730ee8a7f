#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Fit.h"

#include <cstdint>
#include <vector>

namespace tavolet {

// The sRGB curve on values 0..1: an encoded value's linear light, and back.
double DecodeSrgb(double encoded);
double EncodeSrgb(double linear);

// Linear light of an sRGB byte, 0..1.
float SrgbToLinear(std::uint8_t value);
// The sRGB byte nearest to a linear value in encoded terms: the byte whose
// interval [v − ½, v + ½) / 255 holds the encoded value. Exact at the
// boundaries; values outside 0..1 are limited.
std::uint8_t LinearToSrgb(float linear);

// The smooth fit, streamed: source rows go in top to bottom, fitted rows come
// out as soon as every row they depend on has arrived. Reducing, each fitted
// pixel is the exact average of the source area it covers (edge pixels
// weighted by the part they cover); enlarging, bilinear interpolation between
// pixel centres. Both in linear light, per channel.
//
// The source may itself be the picture already reduced by
// reduceNum / reduceDen (a decoder's own scaling): `geometry` stays that of
// the full picture, and srcW × srcH is the size of the reduced one.
//
// Memory: a few rows of floats, about 12 × fitW × (factor + 2) bytes.
class SmoothScaler {
public:
    SmoothScaler(int srcW, int srcH, const FitGeometry& geometry, int reduceNum = 1, int reduceDen = 1);

    // Source rows [firstRow, endRow) are needed; the others can be skipped.
    int firstRow() const { return firstRow_; }
    int endRow() const { return endRow_; }
    int nextRow() const { return nextRow_; }  // the row addRow expects next
    bool done() const { return nextRow_ >= endRow_; }

    // Makes only fitted rows [first, end) (called before the first addRow):
    // firstRow() and endRow() narrow to what they need. Each row comes out
    // the same as in a scaler that makes them all, so several scalers can
    // fill one picture in bands.
    void keepFittedRows(int first, int end);

    // Takes source row nextRow() (srcW pixels, blue, green, red) and writes
    // every fitted row it completes into `out` (geometry.size, allocated by
    // the caller).
    void addRow(const std::uint8_t* bgr, Bitmap& out);

private:
    struct Taps {
        std::vector<int> first;  // per fitted index: first source index
        std::vector<int> count;  // per fitted index: number of source indices
        std::vector<int> start;  // per fitted index: where its weights begin
        std::vector<float> weights;
        int widest = 0;
    };
    static Taps MakeTaps(int fitted, int source, std::int64_t offset, double factor);

    int srcW_ = 0;
    int fitW_ = 0;
    Taps columns_;
    Taps rows_;
    int firstRow_ = 0;
    int endRow_ = 0;
    int nextRow_ = 0;
    int nextOut_ = 0;
    int endOut_ = 0;
    std::vector<float> ring_;  // rows_.widest rows of fitW × 3
    std::vector<float> sum_;   // fitW × 3
};

// How many bands (threads) a smooth fit from a source of this many pixels is
// made in: two on a machine with a second core once the picture is large
// enough to gain from it, else one.
int SmoothFitBands(std::int64_t sourcePixels);

// The smooth fit of a whole picture for `geometry`, in SmoothFitBands bands;
// the bytes are the same for any number.
Bitmap SmoothFit(const Bitmap& picture, const FitGeometry& geometry);

}  // namespace tavolet
