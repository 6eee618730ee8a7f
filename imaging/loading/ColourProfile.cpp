#include "imaging/loading/ColourProfile.h"

#include "imaging/ByteOrder.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <lcms2.h>

namespace tavolet::loading {

namespace {

// unique_ptr does not call its deleter for null, so a profile that failed to open needs no extra
// care.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// Where an ICC profile's header keeps the colour space of the pixels it
// describes, as a big-endian signature.
constexpr std::size_t kColourSpaceOffset = 16;

// The colour space as its raw signature: a damaged profile may hold any
// value there, and only a valid one may become a cmsColorSpaceSignature.
std::uint32_t ColourSpaceOf(std::span<const std::uint8_t> icc) {
    return icc.size() >= kColourSpaceOffset + 4 ? LoadBe32(icc.data() + kColourSpaceOffset) : 0;
}

// Levels per channel of the colours tried to tell an sRGB profile: every
// 16th level and the top one, plus all grays.
constexpr int kProbeStep = 16;

// True when `transform` (from `inputChannels` channels to B,G,R) gives every
// probed colour back within one level.
bool IsIdentity(cmsHTRANSFORM transform, int inputChannels) {
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> expected;
    // The output is B,G,R even for gray input, so one input byte then stands against three
    // expected ones.
    auto add = [&](int b, int g, int r) {
        if (inputChannels == 1) {
            in.push_back(static_cast<std::uint8_t>(b));
        } else {
            in.insert(in.end(),
                      {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)});
        }
        expected.insert(expected.end(),
                        {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)});
    };
    for (int v = 0; v < 256; ++v) add(v, v, v);
    if (inputChannels == 3) {
        // Levels run 0, 16, ... 240, and 256 clamped to 255: 17 per channel, so 17 × 17 × 17 =
        // 4913 colours besides the 256 grays.
        for (int b = 0; b <= 256; b += kProbeStep) {
            for (int g = 0; g <= 256; g += kProbeStep) {
                for (int r = 0; r <= 256; r += kProbeStep) add(std::min(b, 255), std::min(g, 255), std::min(r, 255));
            }
        }
    }
    std::vector<std::uint8_t> out(expected.size());
    cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(expected.size() / 3));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (std::abs(static_cast<int>(out[i]) - static_cast<int>(expected[i])) > 1) return false;
    }
    return true;
}

}  // namespace

SrgbRowConverter::SrgbRowConverter(std::span<const std::uint8_t> icc, PixelModel model) {
    if (icc.empty()) return;
    const Profile source(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!source) return;  // damaged: read as sRGB
    // Any other space, an unknown one included, is no profile for these pixels.
    const std::uint32_t space = ColourSpaceOf(icc);
    const bool gray = space == std::uint32_t{cmsSigGrayData};
    const bool rgb = space == std::uint32_t{cmsSigRgbData};
    if (!(rgb && model == PixelModel::rgb) && !(gray && model == PixelModel::gray)) return;
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb) return;
    Transform transform(cmsCreateTransform(source.get(), gray ? TYPE_GRAY_8 : TYPE_BGR_8, srgb.get(), TYPE_BGR_8,
                                           INTENT_PERCEPTUAL, 0));
    if (!transform) return;  // a profile lcms cannot use counts as damaged
    if (IsIdentity(transform.get(), gray ? 1 : 3)) return;
    transform_ = transform.release();
    gray_ = gray;
}

SrgbRowConverter::~SrgbRowConverter() {
    if (transform_) cmsDeleteTransform(transform_);
}

void SrgbRowConverter::convert(std::uint8_t* row, int width) {
    if (!transform_ || width <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(width);
    if (gray_) {
        // The gray transform reads one byte per pixel, so B stands for all three equal channels:
        // the bytes 7,7,7,9,9,9 become 7,9.
        in_.resize(pixels);
        for (std::size_t x = 0; x < pixels; ++x) in_[x] = row[x * 3];
    } else {
        in_.assign(row, row + pixels * 3);
    }
    cmsDoTransform(transform_, in_.data(), row, static_cast<cmsUInt32Number>(width));
}

bool ConvertToSrgb(Bitmap& picture, std::span<const std::uint8_t> icc, PixelModel model) {
    if (picture.empty()) return false;
    SrgbRowConverter converter(icc, model);
    if (!converter.active()) return false;
    for (int y = 0; y < picture.height(); ++y) converter.convert(picture.row(y), picture.width());
    return true;
}

}  // namespace tavolet::loading
