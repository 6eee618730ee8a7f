#include "imaging/loading/WideColour.h"

#include "imaging/SmoothScale.h"

#include <algorithm>
#include <cmath>

#include <lcms2.h>

namespace tavolet::loading {

namespace {

constexpr std::array<double, 8> kSrgb = {0.640, 0.330, 0.300, 0.600, 0.150, 0.060, 0.3127, 0.3290};

// The reference white of HDR pictures shown beside SDR ones (ITU-R BT.2408).
constexpr double kReferenceWhiteNits = 203;
// The display HLG is made for, which its system gamma of 1.2 belongs to.
constexpr double kHlgDisplayNits = 1000;
// Where the tone mapping's shoulder begins, relative to reference white.
constexpr float kShoulderFrom = 0.6f;

bool NearSrgb(const std::array<double, 8>& xy) {
    for (std::size_t i = 0; i < xy.size(); ++i) {
        if (std::abs(xy[i] - kSrgb[i]) > 0.002) return false;
    }
    return true;
}

using Matrix = std::array<double, 9>;  // row major

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) m[r * 3 + c] += a[r * 3 + k] * b[k * 3 + c];
    return m;
}

Matrix Inverse(const Matrix& m) {
    const double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (std::abs(det) < 1e-12) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double d = 1 / det;
    return {(m[4] * m[8] - m[5] * m[7]) * d, (m[2] * m[7] - m[1] * m[8]) * d, (m[1] * m[5] - m[2] * m[4]) * d,
            (m[5] * m[6] - m[3] * m[8]) * d, (m[0] * m[8] - m[2] * m[6]) * d, (m[2] * m[3] - m[0] * m[5]) * d,
            (m[3] * m[7] - m[4] * m[6]) * d, (m[1] * m[6] - m[0] * m[7]) * d, (m[0] * m[4] - m[1] * m[3]) * d};
}

// Linear RGB of these primaries to CIE XYZ, white at Y = 1.
Matrix RgbToXyz(const std::array<double, 8>& xy) {
    auto column = [](double x, double y) { return std::array<double, 3>{x / y, 1.0, (1 - x - y) / y}; };
    const auto r = column(xy[0], xy[1]);
    const auto g = column(xy[2], xy[3]);
    const auto b = column(xy[4], xy[5]);
    const auto w = column(xy[6], xy[7]);
    const Matrix primaries = {r[0], g[0], b[0], r[1], g[1], b[1], r[2], g[2], b[2]};
    const Matrix inverse = Inverse(primaries);
    double scale[3];
    for (int i = 0; i < 3; ++i)
        scale[i] = inverse[i * 3] * w[0] + inverse[i * 3 + 1] * w[1] + inverse[i * 3 + 2] * w[2];
    Matrix m = primaries;
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) m[row * 3 + c] *= scale[c];
    return m;
}

double PqToNits(double encoded) {
    constexpr double m1 = 2610.0 / 16384;
    constexpr double m2 = 2523.0 / 4096 * 128;
    constexpr double c1 = 3424.0 / 4096;
    constexpr double c2 = 2413.0 / 4096 * 32;
    constexpr double c3 = 2392.0 / 4096 * 32;
    const double p = std::pow(std::clamp(encoded, 0.0, 1.0), 1 / m2);
    return 10000 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1 / m1);
}

// Scene light 0..1 of an HLG sample.
double HlgToScene(double encoded) {
    constexpr double a = 0.17883277;
    constexpr double b = 1 - 4 * a;
    const double c = 0.5 - a * std::log(4 * a);
    encoded = std::clamp(encoded, 0.0, 1.0);
    return encoded <= 0.5 ? encoded * encoded / 3 : (std::exp((encoded - c) / a) + b) / 12;
}

cmsToneCurve* CurveOf(const ColourCoding& coding) {
    switch (coding.transfer) {
    case Transfer::linear: return cmsBuildGamma(nullptr, 1.0);
    case Transfer::gamma: return cmsBuildGamma(nullptr, coding.gamma);
    default: {
        const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
        return cmsBuildParametricToneCurve(nullptr, 4, srgb);
    }
    }
}

cmsHPROFILE ProfileOf(const ColourCoding& coding, bool gray) {
    const cmsCIExyY white = {coding.xy[6], coding.xy[7], 1.0};
    cmsToneCurve* curve = CurveOf(coding);
    if (!curve) return nullptr;
    cmsHPROFILE profile = nullptr;
    if (gray) {
        profile = cmsCreateGrayProfile(&white, curve);
    } else {
        const cmsCIExyYTRIPLE primaries = {
            {coding.xy[0], coding.xy[1], 1.0}, {coding.xy[2], coding.xy[3], 1.0}, {coding.xy[4], coding.xy[5], 1.0}};
        cmsToneCurve* curves[3] = {curve, curve, curve};
        profile = cmsCreateRGBProfile(&white, &primaries, curves);
    }
    cmsFreeToneCurve(curve);
    return profile;
}

// A transform from 16-bit samples of `source` to B,G,R bytes, or null.
void* TransformFrom(cmsHPROFILE source, bool gray) {
    if (!source) return nullptr;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source);
    void* transform = nullptr;
    if ((space == cmsSigGrayData) == gray && (gray || space == cmsSigRgbData)) {
        if (cmsHPROFILE srgb = cmsCreate_sRGBProfile()) {
            transform =
                cmsCreateTransform(source, gray ? TYPE_GRAY_16 : TYPE_RGB_16, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
            cmsCloseProfile(srgb);
        }
    }
    cmsCloseProfile(source);
    return transform;
}

}  // namespace

struct WideToSrgb::Hdr {
    std::vector<float> light;  // per sample value: relative light (PQ) or scene light (HLG)
    bool hlg = false;
    std::array<float, 3> luminance{};  // Y of the file's primaries
    std::array<float, 9> toSrgb{};     // linear light of the file's primaries to linear sRGB
};

std::array<double, 8> PrimariesOfCode(int code) {
    switch (code) {
    case 4: return {0.67, 0.33, 0.21, 0.71, 0.14, 0.08, 0.310, 0.316};
    case 5: return {0.64, 0.33, 0.29, 0.60, 0.15, 0.06, 0.3127, 0.3290};
    case 6:
    case 7: return {0.630, 0.340, 0.310, 0.595, 0.155, 0.070, 0.3127, 0.3290};
    case 8: return {0.681, 0.319, 0.243, 0.692, 0.145, 0.049, 0.310, 0.316};
    case 9: return {0.708, 0.292, 0.170, 0.797, 0.131, 0.046, 0.3127, 0.3290};
    case 11: return {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.314, 0.351};
    case 12: return {0.680, 0.320, 0.265, 0.690, 0.150, 0.060, 0.3127, 0.3290};
    case 22: return {0.630, 0.340, 0.295, 0.605, 0.155, 0.077, 0.3127, 0.3290};
    default: return kSrgb;
    }
}

ColourCoding CodingOfCodePoints(int primaries, int transfer) {
    ColourCoding coding;
    coding.xy = PrimariesOfCode(primaries);
    switch (transfer) {
    case 4:
        coding.transfer = Transfer::gamma;
        coding.gamma = 2.2;
        break;
    case 5:
        coding.transfer = Transfer::gamma;
        coding.gamma = 2.8;
        break;
    case 8: coding.transfer = Transfer::linear; break;
    case 16: coding.transfer = Transfer::pq; break;
    case 18: coding.transfer = Transfer::hlg; break;
    default: coding.transfer = Transfer::srgb; break;
    }
    return coding;
}

WideToSrgb::WideToSrgb(const ColourCoding& coding, bool gray) : gray_(gray) {
    if (!coding.icc.empty()) {
        transform_ = TransformFrom(
            cmsOpenProfileFromMem(coding.icc.data(), static_cast<cmsUInt32Number>(coding.icc.size())), gray);
        // A profile that cannot be used counts as sRGB.
        return;
    }
    if (coding.transfer == Transfer::pq || coding.transfer == Transfer::hlg) {
        hdr_ = std::make_unique<Hdr>();
        hdr_->hlg = coding.transfer == Transfer::hlg;
        hdr_->light.resize(65536);
        for (std::size_t v = 0; v < hdr_->light.size(); ++v) {
            const double encoded = static_cast<double>(v) / 65535;
            hdr_->light[v] =
                static_cast<float>(hdr_->hlg ? HlgToScene(encoded) : PqToNits(encoded) / kReferenceWhiteNits);
        }
        const Matrix toXyz = RgbToXyz(gray ? kSrgb : coding.xy);
        const Matrix toSrgb = Multiply(Inverse(RgbToXyz(kSrgb)), toXyz);
        for (std::size_t i = 0; i < 9; ++i) hdr_->toSrgb[i] = static_cast<float>(toSrgb[i]);
        for (std::size_t i = 0; i < 3; ++i) hdr_->luminance[i] = static_cast<float>(toXyz[3 + i]);
        return;
    }
    if (coding.transfer == Transfer::srgb && (gray || NearSrgb(coding.xy))) return;
    transform_ = TransformFrom(ProfileOf(coding, gray), gray);
}

WideToSrgb::~WideToSrgb() {
    if (transform_) cmsDeleteTransform(transform_);
}

void WideToSrgb::convert(const std::uint16_t* samples, int count, std::uint8_t* bgr) {
    if (count <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(count);
    if (transform_) {
        cmsDoTransform(transform_, samples, bgr, static_cast<cmsUInt32Number>(count));
        return;
    }
    const std::size_t step = gray_ ? 1 : 3;
    if (!hdr_) {
        for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
            const std::uint16_t* p = samples + i * step;
            auto to8 = [](unsigned v) { return static_cast<std::uint8_t>((v * 255 + 32767) / 65535); };
            bgr[0] = to8(p[gray_ ? 0 : 2]);
            bgr[1] = to8(p[gray_ ? 0 : 1]);
            bgr[2] = to8(p[0]);
        }
        return;
    }
    const Hdr& h = *hdr_;
    for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
        const std::uint16_t* p = samples + i * step;
        float rgb[3] = {h.light[p[0]], h.light[p[gray_ ? 0 : 1]], h.light[p[gray_ ? 0 : 2]]};
        float y = h.luminance[0] * rgb[0] + h.luminance[1] * rgb[1] + h.luminance[2] * rgb[2];
        if (h.hlg) {
            // The system gamma of 1.2 on the scene's luminance, for the display HLG is made for.
            const float gain =
                static_cast<float>(kHlgDisplayNits / kReferenceWhiteNits) * std::pow(std::max(y, 1e-6f), 0.2f);
            for (float& c : rgb) c *= gain;
            y *= gain;
        }
        if (y > kShoulderFrom) {
            const float mapped =
                kShoulderFrom + (1 - kShoulderFrom) * (1 - std::exp((kShoulderFrom - y) / (1 - kShoulderFrom)));
            for (float& c : rgb) c *= mapped / y;
        }
        float out[3];
        for (int r = 0; r < 3; ++r) {
            out[r] = h.toSrgb[static_cast<std::size_t>(r) * 3] * rgb[0] +
                     h.toSrgb[static_cast<std::size_t>(r) * 3 + 1] * rgb[1] +
                     h.toSrgb[static_cast<std::size_t>(r) * 3 + 2] * rgb[2];
        }
        bgr[0] = LinearToSrgb(out[2]);
        bgr[1] = LinearToSrgb(out[1]);
        bgr[2] = LinearToSrgb(out[0]);
    }
}

}  // namespace tavolet::loading
