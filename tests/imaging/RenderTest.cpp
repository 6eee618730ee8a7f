#include "imaging/Render.h"

#include "imaging/Framebuffer.h"
#include "imaging/ReferenceRender.h"
#include "imaging/TestScreens.h"

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Screen;

// A picture whose every pixel has blue = green = red, so its gray is that value.
Bitmap GrayPicture(int width, int height, const std::vector<int>& grays) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto g = static_cast<std::uint8_t>(grays[static_cast<std::size_t>(y * width + x)]);
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = p[1] = p[2] = g;
        }
    }
    return b;
}

std::vector<int> Shown(const Bitmap& preview) {
    std::vector<int> grays;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) {
            const std::uint8_t* p = preview.row(y) + x * 3;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
            grays.push_back(p[0]);
        }
    }
    return grays;
}

RenderSettings Settings(int b, int c, bool dither) {
    RenderSettings s;
    s.brightness = b;
    s.contrast = c;
    s.dither = dither;
    return s;
}

TEST(PixelGray, WeighsBlueGreenRedOneSixThree) {
    EXPECT_EQ(PixelGray(255, 255, 255), 255);
    EXPECT_EQ(PixelGray(0, 0, 0), 0);
    EXPECT_EQ(PixelGray(10, 0, 0), 1);
    EXPECT_EQ(PixelGray(0, 10, 0), 6);
    EXPECT_EQ(PixelGray(0, 0, 10), 3);
    EXPECT_EQ(PixelGray(9, 0, 0), 0);
    EXPECT_EQ(PixelGray(200, 100, 50), (200 + 600 + 150) / 10);
}

TEST(AdjustedValue, EdgeCases) {
    const struct {
        int gray, b, c, value;
    } cases[] = {
        {100, 15, 16, 99},  // -448 / 15 truncates to -29
        {0, 30, 30, 22},   {255, 0, 0, -22},  {255, 15, 15, 255},
        {0, 15, 15, 0},    {128, 0, 30, -22}, {200, 30, 30, 128 + 144 + 150},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdjustedValue(c.gray, Settings(c.b, c.c, false)), c.value) << c.gray << " " << c.b << " " << c.c;
    }
    for (int gray = 0; gray < 256; ++gray) {
        EXPECT_EQ(AdjustedValue(gray, Settings(15, 15, false)), gray);
        for (int b : {0, 7, 15, 30}) EXPECT_EQ(AdjustedValue(gray, Settings(b, 0, false)), 128 + 10 * (b - 15));
    }
}

TEST(AdjustedValue, SettingsOutsideTheTrackbarsDoNotOverflow) {
    EXPECT_EQ(AdjustedValue(255, Settings(INT_MAX, INT_MAX, false)), INT_MAX);
    EXPECT_EQ(AdjustedValue(0, Settings(INT_MIN, INT_MAX, false)), INT_MIN);
}

// Lower bounds of each level's values, from the level table; the level runs
// to the value before the next bound.
TEST(QuantizeLevel, ValueRangesOfEveryLevel) {
    auto bounds = [](int bpp) {
        std::vector<int> lows{0};
        if (bpp == 1) lows.push_back(129);
        if (bpp == 2) lows.insert(lows.end(), {43, 127, 211});
        if (bpp == 3) {
            for (int n = 1; n <= 6; ++n) lows.push_back(36 * n - 17);
            lows.push_back(235);
        }
        if (bpp == 4) {
            for (int n = 1; n <= 14; ++n) lows.push_back(16 * n - 7);
            lows.push_back(233);
        }
        return lows;
    };
    for (int bpp : {1, 2, 3, 4}) {
        const auto lows = bounds(bpp);
        int level = 0;
        for (int value = 0; value < 256; ++value) {
            while (level + 1 < static_cast<int>(lows.size()) && value >= lows[static_cast<std::size_t>(level) + 1]) {
                ++level;
            }
            EXPECT_EQ(QuantizeLevel(value, bpp), level) << "depth " << bpp << " value " << value;
        }
    }
}

TEST(QuantizeLevel, LimitsTheValueAndTheLevel) {
    for (int value = 249; value <= 255; ++value) EXPECT_EQ(QuantizeLevel(value, 4), 15);
    EXPECT_EQ(QuantizeLevel(-5, 1), 0);
    EXPECT_EQ(QuantizeLevel(300, 1), 1);
    EXPECT_EQ(QuantizeLevel(INT_MAX, 2), 3);
    EXPECT_EQ(QuantizeLevel(INT_MIN, 2), 0);
    for (int value = 0; value < 256; ++value) EXPECT_EQ(QuantizeLevel(value, 8), value);
    EXPECT_EQ(QuantizeLevel(255, 5), 31);
    EXPECT_EQ(QuantizeLevel(255, 6), 63);
    EXPECT_EQ(QuantizeLevel(255, 7), 127);
    for (int bpp : {INT_MIN, -1, 0, 9, 31, 32}) EXPECT_EQ(QuantizeLevel(200, bpp), 0) << bpp;
}

TEST(PreviewGray, LevelTimesStepLimitedTo255) {
    EXPECT_EQ(PreviewGray(0, 1), 0);
    EXPECT_EQ(PreviewGray(1, 1), 255);
    for (int level = 0; level < 4; ++level) EXPECT_EQ(PreviewGray(level, 2), 85 * level);
    for (int level = 0; level < 8; ++level) EXPECT_EQ(PreviewGray(level, 3), 36 * level);
    for (int level = 0; level < 16; ++level) EXPECT_EQ(PreviewGray(level, 4), 17 * level);
    EXPECT_EQ(PreviewGray(31, 5), 248);
    EXPECT_EQ(PreviewGray(63, 6), 252);
    EXPECT_EQ(PreviewGray(127, 7), 254);
    for (int level = 0; level < 256; ++level) EXPECT_EQ(PreviewGray(level, 8), level);
    for (int bpp : {INT_MIN, -1, 0, 9, 32}) EXPECT_EQ(PreviewGray(3, bpp), 0);
}

TEST(RenderLogo, WorkedExampleDitheredOneBit) {
    const Bitmap source = GrayPicture(4, 2, std::vector<int>(8, 100));
    const Bitmap untouched = source;
    const DeviceInfo screen = Screen(8, 2, 1);
    Bitmap preview;
    Bytes fb(2, 0xFF);
    RenderLogo(Settings(15, 15, true), &source, preview, Placement{2, 0}, screen, fb);
    EXPECT_EQ(Shown(preview), (std::vector<int>{0, 255, 0, 0, 0, 0, 255, 0}));
    EXPECT_EQ(fb, (Bytes{0xD3, 0xCB}));
    EXPECT_EQ(source, untouched);

    // The cells each pixel found, as in the worked example's table.
    std::vector<int> cells;
    Bitmap image;
    reference::Render(15, 15, true, source, image, 2, 0, {8, 2, 1}, nullptr, &cells);
    EXPECT_EQ(cells, (std::vector<int>{0, 43, -50, 21, 9, 26, 84, 8}));
    EXPECT_EQ(image, preview);
}

TEST(RenderLogo, NeutralOneBitSplitsBetween128And129) {
    const Bitmap source = GrayPicture(2, 1, {128, 129});
    Bitmap preview;
    RenderLogo(Settings(15, 15, false), &source, preview, {}, Screen(2, 1, 1));
    EXPECT_EQ(Shown(preview), (std::vector<int>{0, 255}));
}

// 255 at one bit leaves error -1, and each of its shares is -1: a 129 that
// receives one becomes 128, level 0. Error +1 passes nothing on: a 128 next to
// it stays level 0. One case per direction (right, below, below right, below
// left); the other pixels are 0 and pass nothing on either.
TEST(RenderLogo, ErrorMinusOneReachesEveryNeighbourButPlusOneNone) {
    const struct {
        int width, height;
        std::vector<int> grays;
        std::vector<int> shown;
    } cases[] = {
        {2, 1, {255, 129}, {255, 0}},
        {1, 2, {255, 129}, {255, 0}},
        {2, 2, {255, 0, 0, 129}, {255, 0, 0, 0}},
        {2, 2, {0, 255, 129, 0}, {0, 255, 0, 0}},
        {2, 1, {1, 128}, {0, 0}},
        {1, 2, {1, 128}, {0, 0}},
        {2, 2, {1, 0, 0, 128}, {0, 0, 0, 0}},
        {2, 2, {0, 1, 128, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Bitmap source = GrayPicture(c.width, c.height, c.grays);
        Bitmap preview;
        RenderLogo(Settings(15, 15, true), &source, preview, {}, Screen(2, 2, 1));
        EXPECT_EQ(Shown(preview), c.shown);
        // Without dithering each pixel stands alone: the 129 shows white.
        std::vector<int> plain;
        for (int g : c.grays) plain.push_back(g > 128 ? 255 : 0);
        RenderLogo(Settings(15, 15, false), &source, preview, {}, Screen(2, 2, 1));
        EXPECT_EQ(Shown(preview), plain);
    }
}

TEST(RenderLogo, FourBitTopValuesGiveLevel15) {
    std::vector<int> grays;
    for (int g = 249; g <= 255; ++g) grays.push_back(g);
    const Bitmap source = GrayPicture(7, 1, grays);
    Bitmap preview;
    Bytes fb(4, 0x00);
    RenderLogo(Settings(15, 15, false), &source, preview, {}, Screen(8, 1, 4), fb);
    EXPECT_EQ(Shown(preview), std::vector<int>(7, 255));
    EXPECT_EQ(fb, (Bytes{0xFF, 0xFF, 0xFF, 0xF0}));
}

TEST(RenderLogo, EmptyPictureChangesNothing) {
    const Bitmap empty;
    Bitmap preview;
    Bytes fb(4, 0xFF);
    RenderLogo(Settings(30, 30, true), &empty, preview, {}, Screen(4, 2, 4), fb);
    EXPECT_TRUE(preview.empty());
    EXPECT_EQ(fb, Bytes(4, 0xFF));
    // No source and an image that never had a picture: the same.
    RenderLogo(Settings(30, 30, true), nullptr, preview, {}, Screen(4, 2, 4), fb);
    EXPECT_EQ(fb, Bytes(4, 0xFF));
}

TEST(RenderLogo, WithoutSourceRendersThePresentContent) {
    const Bitmap source = GrayPicture(3, 2, {10, 90, 130, 170, 210, 250});
    Bitmap expected;
    RenderLogo(Settings(12, 20, true), &source, expected, {}, Screen(3, 2, 2));

    Bitmap preview = source;
    RenderLogo(Settings(12, 20, true), nullptr, preview, {}, Screen(3, 2, 2));
    EXPECT_EQ(preview, expected);

    Bitmap self = source;
    RenderLogo(Settings(12, 20, true), &self, self, {}, Screen(3, 2, 2));
    EXPECT_EQ(self, expected);
}

TEST(RenderLogo, SamePassTwiceGivesTheSameBytes) {
    const Bitmap source = GrayPicture(3, 3, {0, 30, 60, 90, 120, 150, 180, 210, 240});
    Bitmap preview;
    Bytes first(5, 0xFF);
    RenderLogo(Settings(17, 21, true), &source, preview, {1, 0}, Screen(4, 4, 2), first);
    const Bitmap firstPreview = preview;
    Bytes second(5, 0xFF);
    RenderLogo(Settings(17, 21, true), &source, preview, {1, 0}, Screen(4, 4, 2), second);
    EXPECT_EQ(preview, firstPreview);
    EXPECT_EQ(second, first);
}

TEST(RenderLogo, DepthsWithoutLevelsOnlyCopyTheSource) {
    const Bitmap source = GrayPicture(2, 1, {10, 200});
    for (int bpp : {INT_MIN, -3, 0, 9, 16, 32}) {
        Bitmap preview;
        Bytes fb(2, 0xFF);
        RenderLogo(Settings(15, 15, true), &source, preview, {}, Screen(2, 1, bpp), fb);
        EXPECT_EQ(preview, source) << bpp;
        EXPECT_EQ(fb, Bytes(2, 0xFF)) << bpp;
    }
}

TEST(RenderLogo, FiveToSevenBitsRenderThePreviewButPackNothing) {
    const Bitmap source = GrayPicture(4, 1, {0, 100, 200, 255});
    const struct {
        int bpp;
        std::vector<int> shown;
    } cases[] = {
        {5, {0, 96, 200, 248}},
        {6, {0, 100, 200, 252}},
        {7, {0, 100, 200, 254}},
    };
    for (const auto& c : cases) {
        Bitmap preview;
        Bytes fb(4, 0xFF);
        RenderLogo(Settings(15, 15, false), &source, preview, {}, Screen(4, 1, c.bpp), fb);
        EXPECT_EQ(Shown(preview), c.shown) << c.bpp;
        EXPECT_EQ(fb, Bytes(4, 0xFF)) << c.bpp;
    }
}

TEST(RenderLogo, EightBitsStoreTheValueAndDitheringChangesNothing) {
    const Bitmap source = GrayPicture(3, 2, {0, 1, 77, 128, 254, 255});
    for (bool dither : {false, true}) {
        Bitmap preview;
        Bytes fb(8, 0xFF);
        RenderLogo(Settings(15, 15, dither), &source, preview, {1, 0}, Screen(4, 2, 8), fb);
        EXPECT_EQ(Shown(preview), (std::vector<int>{0, 1, 77, 128, 254, 255}));
        EXPECT_EQ(fb, (Bytes{0xFF, 0, 1, 77, 0xFF, 128, 254, 255}));
    }
}

// A picture that does not lie on the screen has only its on-screen pixels
// stored: nothing wraps into the next row or past the framebuffer.
TEST(RenderLogo, PixelsOffTheScreenAreNotStored) {
    const Bitmap source = GrayPicture(3, 2, {0, 0, 0, 0, 0, 0});
    const struct {
        Placement place;
        Bytes expected;  // 4 × 3 screen at 8 bits
    } cases[] = {
        {{2, 0}, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{-1, 2}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}},
        {{-3, 0}, Bytes(12, 0xFF)},
        {{4, 0}, Bytes(12, 0xFF)},
        {{0, 3}, Bytes(12, 0xFF)},
        {{0, -2}, Bytes(12, 0xFF)},
        {{INT_MAX, INT_MAX}, Bytes(12, 0xFF)},
        {{INT_MIN, INT_MIN}, Bytes(12, 0xFF)},
        {{INT_MAX - 1, 0}, Bytes(12, 0xFF)},
    };
    for (const auto& c : cases) {
        Bytes memory(14, 0xAA);
        std::fill(memory.begin() + 1, memory.end() - 1, 0xFF);
        Bitmap preview;
        RenderLogo(Settings(15, 15, false), &source, preview, c.place, Screen(4, 3, 8),
                   std::span<std::uint8_t>(memory.data() + 1, 12));
        EXPECT_EQ(Bytes(memory.begin() + 1, memory.end() - 1), c.expected) << c.place.left << "," << c.place.top;
        EXPECT_EQ(memory.front(), 0xAA);
        EXPECT_EQ(memory.back(), 0xAA);
    }
}

TEST(RenderLogo, ShortFramebufferIsNotOverrun) {
    const Bitmap source = GrayPicture(4, 2, std::vector<int>(8, 0));
    Bytes memory{0xFF, 0xFF, 0xFF, 0xAA};
    Bitmap preview;
    RenderLogo(Settings(15, 15, false), &source, preview, {}, Screen(4, 2, 2),
               std::span<std::uint8_t>(memory.data(), 1));
    EXPECT_EQ(memory, (Bytes{0x00, 0xFF, 0xFF, 0xAA}));
}

Bitmap RandomPicture(std::mt19937& rng, int width, int height, bool smooth) {
    Bitmap b(width, height);
    std::uniform_int_distribution<int> byte(0, 255);
    const int base = byte(rng);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<std::uint8_t>(smooth ? (base + 7 * x + 5 * y + 3 * k) % 256 : byte(rng));
            }
        }
    }
    return b;
}

// The pass against the plain reference over many pictures, places, depths
// and settings, dithered or not, preview and framebuffer alike.
TEST(RenderLogo, MatchesThePlainReference) {
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> setting(0, 30);
    for (int round = 0; round < 400; ++round) {
        const int bpp = 1 + round % 8;
        const int screenW = std::uniform_int_distribution<int>(1, 40)(rng);
        const int screenH = std::uniform_int_distribution<int>(1, 30)(rng);
        const int w = std::uniform_int_distribution<int>(1, screenW)(rng);
        const int h = std::uniform_int_distribution<int>(1, screenH)(rng);
        // Mostly inside the screen, now and then partly off it.
        const bool inside = round % 5 != 0;
        const int left = inside ? std::uniform_int_distribution<int>(0, screenW - w)(rng)
                                : std::uniform_int_distribution<int>(-w, screenW)(rng);
        const int top = inside ? std::uniform_int_distribution<int>(0, screenH - h)(rng)
                               : std::uniform_int_distribution<int>(-h, screenH)(rng);
        const int b = setting(rng);
        const int c = setting(rng);
        const bool dither = round % 2 == 0;
        const Bitmap source = RandomPicture(rng, w, h, round % 3 == 0);

        const DeviceInfo device = Screen(screenW, screenH, bpp);
        const std::size_t size = static_cast<std::size_t>(FramebufferSize(device).value_or(screenW * screenH));
        Bytes expectedFb(size, 0xFF);
        Bitmap expected;
        reference::Render(b, c, dither, source, expected, left, top, {screenW, screenH, bpp}, &expectedFb);

        Bytes fb(size, 0xFF);
        Bitmap preview(5, 5);
        RenderLogo(Settings(b, c, dither), &source, preview, {left, top}, device, fb);
        ASSERT_EQ(preview, expected) << "round " << round;
        ASSERT_EQ(fb, expectedFb) << "round " << round;
    }
}

// A whole 1404 × 1872 screen at every depth, dithered or not, against the
// plain reference: long rows and many row pairs, as the writers render them.
TEST(RenderLogo, FullScreenMatchesThePlainReferenceAtEveryDepth) {
    constexpr int kWidth = 1404;
    constexpr int kHeight = 1872;
    std::mt19937 rng(1404);
    Bitmap source(kWidth, kHeight);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = source.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / kWidth + noise(rng), 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / kHeight + noise(rng), 0, 255));
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        }
    }
    for (int bpp = 1; bpp <= 8; ++bpp) {
        for (bool dither : {false, true}) {
            const DeviceInfo device = Screen(kWidth, kHeight, bpp);
            const auto size = static_cast<std::size_t>(FramebufferSize(device).value_or(kWidth * kHeight));
            Bytes expectedFb(size, 0xFF);
            Bitmap expected;
            reference::Render(17, 19, dither, source, expected, 0, 0, {kWidth, kHeight, bpp}, &expectedFb);

            Bytes fb(size, 0xFF);
            Bitmap preview;
            RenderLogo(Settings(17, 19, dither), &source, preview, {}, device, fb);
            ASSERT_EQ(preview, expected) << "depth " << bpp << " dither " << dither;
            ASSERT_EQ(fb, expectedFb) << "depth " << bpp << " dither " << dither;
        }
    }
}

// Rendering in place (no source, or the preview as its own source) reads
// each pixel before it is overwritten, whatever the width and depth.
TEST(RenderLogo, InPlaceEqualsFromASource) {
    std::mt19937 rng(77);
    for (int round = 0; round < 48; ++round) {
        const int bpp = 1 + round % 8;
        const bool dither = round % 2 == 0;
        const int w = std::uniform_int_distribution<int>(1, 23)(rng);
        const int h = std::uniform_int_distribution<int>(1, 9)(rng);
        const Bitmap source = RandomPicture(rng, w, h, round % 3 == 0);
        const DeviceInfo device = Screen(w + 3, h + 1, bpp);
        const auto size = static_cast<std::size_t>(FramebufferSize(device).value_or((w + 3) * (h + 1)));
        const RenderSettings settings = Settings(13, 22, dither);

        Bitmap expected;
        Bytes expectedFb(size, 0xFF);
        RenderLogo(settings, &source, expected, {3, 1}, device, expectedFb);

        Bitmap noSource = source;
        Bytes fb(size, 0xFF);
        RenderLogo(settings, nullptr, noSource, {3, 1}, device, fb);
        ASSERT_EQ(noSource, expected) << "round " << round;
        ASSERT_EQ(fb, expectedFb) << "round " << round;

        Bitmap self = source;
        RenderLogo(settings, &self, self, {3, 1}, device);
        ASSERT_EQ(self, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace tavolet
