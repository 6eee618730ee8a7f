// The accurate tone: each value goes to the level whose shown gray is
// nearest, and dithering keeps a flat field's light.

#include "imaging/Render.h"
#include "imaging/SmoothScale.h"
#include "imaging/TestScreens.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

// The first value of each level, by hand from the shown grays: midpoints
// between neighbours, a tie (3 bits: 18, 54, … lie halfway) going up.
struct LevelStarts {
    int bpp;
    std::vector<int> starts;
};

TEST(AccurateTone, LevelOfEveryValueAtOneToFourBits) {
    const LevelStarts table[] = {
        {1, {0, 128}},                             // shown 0, 255
        {2, {0, 43, 128, 213}},                    // shown 0, 85, 170, 255
        {3, {0, 18, 54, 90, 126, 162, 198, 234}},  // shown 0, 36, … 252
        {4,
         {0, 9, 26, 43, 60, 77, 94, 111,  // shown 17 × level
          128, 145, 162, 179, 196, 213, 230, 247}},
    };
    for (const LevelStarts& t : table) {
        int level = 0;
        for (int value = 0; value < 256; ++value) {
            if (level + 1 < static_cast<int>(t.starts.size()) &&
                value == t.starts[static_cast<std::size_t>(level) + 1]) {
                ++level;
            }
            EXPECT_EQ(QuantizeLevel(value, t.bpp, Tone::accurate), level) << t.bpp << " bpp, value " << value;
        }
        EXPECT_EQ(level, (1 << t.bpp) - 1);
    }
    // Limited first, as the classic rule; at 8 bits every value is a level.
    EXPECT_EQ(QuantizeLevel(-40, 4, Tone::accurate), 0);
    EXPECT_EQ(QuantizeLevel(300, 4, Tone::accurate), 15);
    for (int value = 0; value < 256; ++value) EXPECT_EQ(QuantizeLevel(value, 8, Tone::accurate), value);
}

TEST(AccurateTone, ClassicStaysTheDefault) {
    EXPECT_EQ(RenderSettings{}.tone, Tone::classic);
    // Where the two differ: 16 grays, 240 is level 15 by the half-step rule
    // and level 14 (238) by the nearest gray.
    EXPECT_EQ(QuantizeLevel(240, 4), 15);
    EXPECT_EQ(QuantizeLevel(240, 4, Tone::accurate), 14);
}

Bitmap Flat(int width, int height, std::uint8_t gray) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) std::fill(b.row(y), b.row(y) + b.rowBytes(), gray);
    return b;
}

double MeanLight(const Bitmap& preview) {
    double sum = 0;
    for (int y = 0; y < preview.height(); ++y) {
        for (int x = 0; x < preview.width(); ++x) sum += SrgbToLinear(preview.row(y)[x * 3]);
    }
    return sum / (static_cast<double>(preview.width()) * preview.height());
}

TEST(AccurateTone, PlainPictureShowsTheNearestGray) {
    RenderSettings settings;
    settings.tone = Tone::accurate;
    for (const int bpp : {1, 2, 3, 4, 8}) {
        for (int gray = 0; gray < 256; ++gray) {
            Bitmap preview;
            const Bitmap source = Flat(2, 1, static_cast<std::uint8_t>(gray));
            RenderLogo(settings, &source, preview, Placement{}, Screen(2, 1, bpp));
            const int shown = preview.row(0)[0];
            EXPECT_EQ(shown, PreviewGray(QuantizeLevel(gray, bpp, Tone::accurate), bpp));
            for (int level = 0; level < (1 << bpp); ++level) {
                EXPECT_LE(std::abs(shown - gray), std::abs(PreviewGray(level, bpp) - gray)) << bpp << " " << gray;
            }
        }
    }
}

// Dithering works in linear light: the field's light is kept, not the mean
// of its code values (half black, half white dots are a gray of about 188).
TEST(AccurateTone, DitheredFlatFieldKeepsItsLightAtEveryDepth) {
    RenderSettings settings;
    settings.tone = Tone::accurate;
    settings.dither = true;
    for (const int bpp : {1, 2, 3, 4, 8}) {
        const int size = bpp == 1 ? 256 : 128;
        // At 3 bits the lightest gray shown is 252: lighter values show as that.
        const int lightest = PreviewGray((1 << bpp) - 1, bpp);
        for (int gray = 0; gray < 256; gray += 5) {
            Bitmap preview;
            const Bitmap source = Flat(size, size, static_cast<std::uint8_t>(gray));
            RenderLogo(settings, &source, preview, Placement{}, Screen(size, size, bpp));
            const double wanted = SrgbToLinear(static_cast<std::uint8_t>(std::min(gray, lightest)));
            EXPECT_NEAR(MeanLight(preview), wanted, 0.003) << bpp << " bpp, gray " << gray;
        }
    }
}

TEST(AccurateTone, PacksTheSameLevelsItShows) {
    RenderSettings settings;
    settings.tone = Tone::accurate;
    settings.dither = true;
    const DeviceInfo screen = Screen(8, 2, 4);
    Bitmap source(8, 2);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 2; ++y) std::fill(source.row(y) + x * 3, source.row(y) + x * 3 + 3, x * 30 + y * 7);
    }
    Bitmap preview;
    std::vector<std::uint8_t> framebuffer(8, 0xFF);
    RenderLogo(settings, &source, preview, Placement{}, screen, framebuffer);
    for (int pos = 0; pos < 16; ++pos) {
        const int field = (framebuffer[static_cast<std::size_t>(pos / 2)] >> (pos % 2 == 0 ? 4 : 0)) & 0xF;
        EXPECT_EQ(PreviewGray(field, 4), preview.row(pos / 8)[(pos % 8) * 3]) << pos;
    }
}

}  // namespace
}  // namespace tavolet
