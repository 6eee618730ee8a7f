#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavolet::loading {

// How a file's numbers turn into light, for the colours HEIF, AVIF and
// JPEG XL describe by code points (ITU-T H.273) rather than by a profile.
enum class Transfer {
    srgb,    // sRGB, and the BT.709 family, shown as sRGB is
    linear,  // light itself
    gamma,   // a plain power
    pq,      // SMPTE ST 2084, absolute light up to 10 000 cd/m²
    hlg,     // ARIB STD-B67, relative light of an HDR scene
};

// The colours of a picture's samples: an ICC profile when the file carries
// one, otherwise primaries, white and transfer.
struct ColourCoding {
    std::vector<std::uint8_t> icc;
    // Red, green, blue and white as CIE 1931 x, y.
    std::array<double, 8> xy = {0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};
    Transfer transfer = Transfer::srgb;
    double gamma = 2.2;  // the exponent from samples to light, for Transfer::gamma
};

// The primaries and white of an H.273 code point; sRGB's for the unknown.
std::array<double, 8> PrimariesOfCode(int code);
// The colours H.273 code points for primaries and transfer describe; the
// transfers with no place here count as sRGB.
ColourCoding CodingOfCodePoints(int primaries, int transfer);

// Converts samples of 16 bits (0..65535, R,G,B or one gray) in `coding` to
// sRGB bytes B,G,R. SDR colours go through Little CMS 2 (perceptual intent,
// colours outside sRGB clipped); sRGB itself only rounds to 8 bits. An HDR
// picture (PQ or HLG) is tone-mapped: its light is taken relative to the
// reference white of 203 cd/m² (ITU-R BT.2408), HLG's first through its
// system gamma for the 1000 cd/m² display it is made for. Luminance up to
// 60 % of reference white stays as it is; above, a shoulder rolls it off
// towards white (1 − e^−x, meeting the straight part without a bend), so
// that reference white lands at 85 % and highlights near white, the colour
// scaled with its luminance. Then the primaries become sRGB's, and what
// lies outside is clipped. One converter per thread.
class WideToSrgb {
public:
    WideToSrgb(const ColourCoding& coding, bool gray);
    ~WideToSrgb();
    WideToSrgb(const WideToSrgb&) = delete;
    WideToSrgb& operator=(const WideToSrgb&) = delete;

    // `samples`: `count` pixels of 3 (1 when gray) samples.
    void convert(const std::uint16_t* samples, int count, std::uint8_t* bgr);

    struct Hdr;

private:
    bool gray_;
    void* transform_ = nullptr;  // Little CMS, from the samples to B,G,R
    std::unique_ptr<Hdr> hdr_;
    std::vector<std::uint16_t> rgb_;
};

}  // namespace tavolet::loading
