#include "imaging/loading/JxlReader.h"

#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/Transparency.h"
#include "imaging/loading/WideColour.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <jxl/decode.h>

namespace tavolet::loading {

namespace {

constexpr std::size_t kInputChunkBytes = 1u << 20;
// What libjxl holds beside the output buffer, per pixel: a lossy picture's
// working rows and coefficients (measured: about 2.6 bytes), a lossless
// one's channels as 32-bit integers.
constexpr double kLossyBytesPerPixel = 3;
constexpr double kLosslessBytesPerChannel = 4;

struct DecoderDestroy {
    void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};

bool IsHdr(const JxlColorEncoding& encoding) {
    return encoding.transfer_function == JXL_TRANSFER_FUNCTION_PQ ||
           encoding.transfer_function == JXL_TRANSFER_FUNCTION_HLG;
}

// The colours an encoded profile describes.
ColourCoding CodingOf(const JxlColorEncoding& encoding) {
    ColourCoding coding;
    switch (encoding.primaries) {
    case JXL_PRIMARIES_2100: coding.xy = PrimariesOfCode(9); break;
    case JXL_PRIMARIES_P3: coding.xy = PrimariesOfCode(12); break;
    case JXL_PRIMARIES_CUSTOM:
        coding.xy = {encoding.primaries_red_xy[0],
                     encoding.primaries_red_xy[1],
                     encoding.primaries_green_xy[0],
                     encoding.primaries_green_xy[1],
                     encoding.primaries_blue_xy[0],
                     encoding.primaries_blue_xy[1],
                     0.3127,
                     0.3290};
        break;
    default: break;
    }
    switch (encoding.white_point) {
    case JXL_WHITE_POINT_DCI:
        coding.xy[6] = 0.314;
        coding.xy[7] = 0.351;
        break;
    case JXL_WHITE_POINT_E: coding.xy[6] = coding.xy[7] = 1.0 / 3; break;
    case JXL_WHITE_POINT_CUSTOM:
        coding.xy[6] = encoding.white_point_xy[0];
        coding.xy[7] = encoding.white_point_xy[1];
        break;
    default:
        coding.xy[6] = 0.3127;
        coding.xy[7] = 0.3290;
        break;
    }
    switch (encoding.transfer_function) {
    case JXL_TRANSFER_FUNCTION_LINEAR: coding.transfer = Transfer::linear; break;
    case JXL_TRANSFER_FUNCTION_PQ: coding.transfer = Transfer::pq; break;
    case JXL_TRANSFER_FUNCTION_HLG: coding.transfer = Transfer::hlg; break;
    case JXL_TRANSFER_FUNCTION_DCI:
        coding.transfer = Transfer::gamma;
        coding.gamma = 2.6;
        break;
    case JXL_TRANSFER_FUNCTION_GAMMA:
        // libjxl gives the exponent from light to samples.
        if (encoding.gamma > 0 && encoding.gamma <= 1) {
            coding.transfer = Transfer::gamma;
            coding.gamma = 1 / encoding.gamma;
        }
        break;
    default: break;
    }
    return coding;
}

}  // namespace

struct JxlReader::State {
    std::FILE* file = nullptr;
    bool readError = false;
    std::unique_ptr<JxlDecoder, DecoderDestroy> decoder;
    std::vector<std::uint8_t> input;
    JxlBasicInfo info{};
    JxlPixelFormat format{};
    int width = 0;
    int height = 0;
    int colourChannels = 3;
    bool hasAlpha = false;
    std::vector<std::uint8_t> pixels;
    std::optional<WideToSrgb> toSrgb;
    std::vector<std::uint16_t> samples;
    std::vector<std::uint8_t> alphaRow;
};

JxlReader::JxlReader(std::FILE* file) : state_(std::make_unique<State>()) { state_->file = file; }

JxlReader::~JxlReader() = default;

std::string JxlReader::decode() {
    State& s = *state_;
    s.decoder.reset(JxlDecoderCreate(nullptr));
    JxlDecoder* decoder = s.decoder.get();
    if (!decoder) return std::string(kReasonNoMemory);
    if (JxlDecoderSubscribeEvents(decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
        JXL_DEC_SUCCESS) {
        return std::string(kReasonDamaged);
    }
    // Straight alpha, for the composite on white; set before anything is read.
    JxlDecoderSetUnpremultiplyAlpha(decoder, JXL_TRUE);
    const std::string damaged(kReasonDamaged);
    std::size_t kept = 0;  // input bytes libjxl has not taken yet
    bool inputEnded = false;
    auto feed = [&]() -> bool {
        s.input.resize(kept + kInputChunkBytes);
        const std::size_t got = std::fread(s.input.data() + kept, 1, kInputChunkBytes, s.file);
        if (std::ferror(s.file)) s.readError = true;
        s.input.resize(kept + got);
        if (got == 0) {
            inputEnded = true;
            JxlDecoderCloseInput(decoder);
        }
        return JxlDecoderSetInput(decoder, s.input.data(), s.input.size()) == JXL_DEC_SUCCESS;
    };
    if (!feed()) return damaged;
    ColourCoding coding;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder);
        switch (status) {
        case JXL_DEC_NEED_MORE_INPUT: {
            if (inputEnded) return s.readError ? std::string(kReasonReadError) : damaged;
            kept = JxlDecoderReleaseInput(decoder);
            std::memmove(s.input.data(), s.input.data() + (s.input.size() - kept), kept);
            if (!feed()) return damaged;
            break;
        }
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(decoder, &s.info) != JXL_DEC_SUCCESS) return damaged;
            const bool turned = s.info.orientation >= JXL_ORIENT_TRANSPOSE;
            const std::int64_t width = turned ? s.info.ysize : s.info.xsize;
            const std::int64_t height = turned ? s.info.xsize : s.info.ysize;
            if (width <= 0 || height <= 0) return NoPixelsReason(width, height);
            if (width * height > kMaxPicturePixels) return TooBigReason(width, height);
            s.width = static_cast<int>(width);
            s.height = static_cast<int>(height);
            s.colourChannels = s.info.num_color_channels == 1 ? 1 : 3;
            s.hasAlpha = s.info.alpha_bits > 0;
            break;
        }
        case JXL_DEC_COLOR_ENCODING: {
            JxlColorEncoding original{};
            const bool encoded = JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                                    &original) == JXL_DEC_SUCCESS;
            const bool hdr = encoded && IsHdr(original);
            // A lossy picture can come out in any colours: sRGB, unless it is
            // HDR, which is tone-mapped here.
            if (!s.info.uses_original_profile && !hdr) {
                JxlColorEncoding srgb{};
                srgb.color_space = s.colourChannels == 1 ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
                srgb.white_point = JXL_WHITE_POINT_D65;
                srgb.primaries = JXL_PRIMARIES_SRGB;
                srgb.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
                srgb.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
                JxlDecoderSetPreferredColorProfile(decoder, &srgb);
            }
            JxlColorEncoding data{};
            if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &data) ==
                JXL_DEC_SUCCESS) {
                coding = CodingOf(data);
            } else {
                std::size_t size = 0;
                if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) ==
                        JXL_DEC_SUCCESS &&
                    size > 0) {
                    coding.icc.resize(size);
                    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                                       coding.icc.data(), size) != JXL_DEC_SUCCESS) {
                        coding.icc.clear();
                    }
                }
            }
            const bool wide =
                s.info.bits_per_sample > 8 || coding.transfer == Transfer::pq || coding.transfer == Transfer::hlg;
            s.format = {static_cast<std::uint32_t>(s.colourChannels + (s.hasAlpha ? 1 : 0)),
                        wide ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t size = 0;
            if (s.format.num_channels == 0 ||
                JxlDecoderImageOutBufferSize(decoder, &s.format, &size) != JXL_DEC_SUCCESS) {
                return damaged;
            }
            const double pixels = static_cast<double>(s.width) * s.height;
            const double working = s.info.uses_original_profile
                                       ? pixels * s.format.num_channels * kLosslessBytesPerChannel
                                       : pixels * kLossyBytesPerPixel;
            const auto needed = static_cast<std::int64_t>(static_cast<double>(size) + working);
            if (needed > kDecodeMemoryBytes) return TooMuchMemoryReason(s.width, s.height, needed);
            s.pixels.resize(size);
            if (JxlDecoderSetImageOutBuffer(decoder, &s.format, s.pixels.data(), size) != JXL_DEC_SUCCESS) {
                return damaged;
            }
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is the picture; the rest of an animation is left.
            if (s.pixels.empty()) return damaged;
            s.decoder.reset();
            s.input = {};
            s.toSrgb.emplace(coding, s.colourChannels == 1);
            return {};
        }
        default: return s.readError ? std::string(kReasonReadError) : damaged;
        }
    }
}

int JxlReader::width() const { return state_->width; }
int JxlReader::height() const { return state_->height; }

std::string JxlReader::read(int y, std::span<const int> columns, std::uint8_t* bgr) {
    State& s = *state_;
    const std::size_t count = columns.empty() ? static_cast<std::size_t>(s.width) : columns.size();
    const std::size_t channels = s.format.num_channels;
    const std::size_t colours = static_cast<std::size_t>(s.colourChannels);
    const bool wide = s.format.data_type == JXL_TYPE_UINT16;
    const std::size_t sampleBytes = wide ? 2 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(s.width) * channels * sampleBytes;
    const std::uint8_t* row = s.pixels.data() + rowBytes * static_cast<std::size_t>(y);
    s.samples.resize(count * colours);
    s.alphaRow.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t x = columns.empty() ? i : static_cast<std::size_t>(columns[i]);
        const std::uint8_t* p = row + x * channels * sampleBytes;
        auto sample = [&](std::size_t c) -> std::uint16_t {
            if (!wide) return static_cast<std::uint16_t>(p[c] * 257);
            std::uint16_t v;
            std::memcpy(&v, p + c * 2, 2);
            return v;
        };
        for (std::size_t c = 0; c < colours; ++c) s.samples[i * colours + c] = sample(c);
        s.alphaRow[i] = s.hasAlpha ? static_cast<std::uint8_t>((sample(colours) * 255u + 32767) / 65535) : 255;
    }
    s.toSrgb->convert(s.samples.data(), static_cast<int>(count), bgr);
    if (s.hasAlpha) CompositeOnWhite(bgr, s.alphaRow.data(), count);
    return {};
}

}  // namespace tavolet::loading
