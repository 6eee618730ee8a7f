// Every method's output pinned byte for byte: framebuffer and preview of
// fixed pictures (one of some size, and narrow ones whose rows are shorter
// than a kernel's reach), for every method, tone and scan at depths 1, 2, 4
// and 8, plain and with a strong adjustment that drives values beyond
// 0..255. Any rework of the passes must keep these digests.

#include "imaging/DitherMethods.h"
#include "imaging/Framebuffer.h"
#include "imaging/Render.h"
#include "imaging/TestScreens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

struct Size {
    int width;
    int height;
};
// Odd sizes: partial bytes, and a last row without a pair.
constexpr Size kSizes[] = {{203, 77}, {1, 5}, {2, 4}, {5, 3}, {7, 6}, {9, 5}};
constexpr std::array<int, 4> kDepths = {1, 2, 4, 8};

// Colour gradients with noise, hard edges, and on a tall picture a black
// and a white band.
Bitmap Picture(int width, int height) {
    Bitmap b(width, height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27) - 16;
            const int base = (x * 255) / std::max(width - 1, 1);
            if (y < height / 16) {
                p[0] = p[1] = p[2] = 0;
            } else if (y >= height - height / 16) {
                p[0] = p[1] = p[2] = 255;
            } else if ((x / 23 + y / 11) % 5 == 0) {
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 255 : 0);
            } else {
                p[0] = static_cast<std::uint8_t>(std::clamp(base + noise, 0, 255));
                p[1] = static_cast<std::uint8_t>(std::clamp((y * 255) / std::max(height - 1, 1) + noise, 0, 255));
                p[2] = static_cast<std::uint8_t>(std::clamp(255 - base + noise / 2, 0, 255));
            }
        }
    }
    return b;
}

std::uint64_t Fnv(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
    return hash;
}

std::uint64_t DigestOf(RenderSettings settings, int bitsPerPixel) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const Size& size : kSizes) {
        const Bitmap picture = Picture(size.width, size.height);
        const DeviceInfo screen = testing::Screen(size.width, size.height, bitsPerPixel);
        for (const auto& [brightness, contrast] : {std::pair{8, 15}, std::pair{17, 40}}) {
            settings.brightness = brightness;
            settings.contrast = contrast;
            Bitmap preview;
            std::vector<std::uint8_t> framebuffer(static_cast<std::size_t>(*FramebufferSize(screen)), 0xA5);
            RenderLogo(settings, &picture, preview, Placement{}, screen, framebuffer);
            hash = Fnv(hash, framebuffer);
            hash =
                Fnv(hash, std::span(preview.data(), preview.rowBytes() * static_cast<std::size_t>(preview.height())));
        }
    }
    return hash;
}

struct Pinned {
    DitherMethod method;
    Tone tone;
    bool serpentine;
    std::array<std::uint64_t, kDepths.size()> digests;
};

constexpr Tone kClassic = Tone::classic;
constexpr Tone kAccurate = Tone::accurate;

// clang-format off
const Pinned kPinned[] = {
#include "DitherOutputsDigests.inc"
};
// clang-format on

TEST(DitherOutputs, EveryMethodToneAndScanKeepsItsBytes) {
    for (const Pinned& pinned : kPinned) {
        RenderSettings settings;
        settings.dither = true;
        settings.method = pinned.method;
        settings.tone = pinned.tone;
        settings.serpentine = pinned.serpentine;
        std::string row;
        bool same = true;
        for (std::size_t d = 0; d < kDepths.size(); ++d) {
            const std::uint64_t digest = DigestOf(settings, kDepths[d]);
            same = same && digest == pinned.digests[d];
            char hex[32];
            std::snprintf(hex, sizeof hex, "%s0x%016llxull", d == 0 ? "" : ", ",
                          static_cast<unsigned long long>(digest));
            row += hex;
        }
        EXPECT_TRUE(same) << DitherMethodName(pinned.method) << (pinned.tone == kAccurate ? " accurate" : " classic")
                          << (pinned.serpentine ? " serpentine" : "") << ": now {" << row << "}";
    }
}

TEST(DitherOutputs, EveryCaseIsPinned) {
    std::size_t cases = 0;
    for (const DitherMethodInfo& info : DitherMethods()) cases += info.kind == DitherKind::errorDiffusion ? 4 : 2;
    EXPECT_EQ(std::size(kPinned), cases);
}

}  // namespace
}  // namespace tavolet
