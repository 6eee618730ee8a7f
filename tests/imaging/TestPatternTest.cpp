#include "imaging/TestPattern.h"

#include "catalogue/MeasuredGrays.h"
#include "imaging/Framebuffer.h"
#include "imaging/GlyphFont.h"
#include "imaging/Render.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

DeviceInfo Screen(int width, int height, int bpp) {
    DeviceInfo d;
    d.name = "Test";
    d.width = width;
    d.height = height;
    d.bitsPerPixel = bpp;
    d.messageLeft = 0;
    d.messageTop = height - height / 10;
    d.messageWidth = width;
    d.messageHeight = height / 10;
    return d;
}

const int kDepths[] = {1, 2, 3, 4, 8};

// Each level's preview gray, rendered without dithering at neutral
// brightness and contrast with the accurate tone, is that level again: the
// way a picture in levels reaches the card unchanged.
TEST(LevelPicture, GraysRenderBackToTheirLevels) {
    for (const int bpp : kDepths) {
        const int levels = 1 << bpp;
        const int width = std::max(levels, 8);  // a whole byte at one bit
        const DeviceInfo device = Screen(width, 1, bpp);
        LevelPicture picture{width, 1, bpp, {}};
        for (int x = 0; x < width; ++x) picture.levels.push_back(static_cast<std::uint8_t>(x % levels));
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
        const Bitmap grays = GraysOfLevels(picture);
        Bitmap preview;
        RenderLogo(RenderSettings{15, 15, false, Tone::accurate}, &grays, preview, {0, 0}, device, frame);
        EXPECT_TRUE(LevelsOfFrame(frame, width, 1, bpp) == picture) << bpp;
        EXPECT_TRUE(preview == grays) << bpp;
    }
}

TEST(LevelPicture, FitsOnlyItsOwnScreen) {
    const DeviceInfo device = Screen(3, 2, 2);
    LevelPicture picture{3, 2, 2, {0, 1, 2, 3, 0, 1}};
    EXPECT_TRUE(FitsScreen(picture, device));
    picture.levels[0] = 4;
    EXPECT_FALSE(FitsScreen(picture, device));
    EXPECT_FALSE(FitsScreen(LevelPicture{3, 2, 2, {0, 1}}, device));
    EXPECT_FALSE(FitsScreen(LevelPicture{3, 2, 4, std::vector<std::uint8_t>(6, 0)}, device));
}

struct PatternCase {
    int width;
    int height;
};
// The example screens and odd ones, down to a few pixels.
const PatternCase kSizes[] = {{600, 800}, {1404, 1872}, {241, 319}, {37, 23}, {7, 5}, {1, 1}};

TEST(TestPatternDrawing, HasItsFrameAndEveryLevelInItsBand) {
    for (const int bpp : kDepths) {
        for (const PatternCase& size : kSizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " + std::to_string(bpp));
            const DeviceInfo device = Screen(size.width, size.height, bpp);
            const std::optional<TestPattern> pattern = DrawTestPattern(device);
            ASSERT_TRUE(pattern);
            const LevelPicture& p = pattern->picture;
            ASSERT_TRUE(FitsScreen(p, device));
            // The outer frame: every outermost pixel black.
            for (int x = 0; x < p.width; ++x) {
                ASSERT_EQ(p.At(x, 0), 0);
                ASSERT_EQ(p.At(x, p.height - 1), 0);
            }
            for (int y = 0; y < p.height; ++y) {
                ASSERT_EQ(p.At(0, y), 0);
                ASSERT_EQ(p.At(p.width - 1, y), 0);
            }
            if (size.width < 200) continue;  // no room for the bands
            ASSERT_EQ(pattern->bands.size(), static_cast<std::size_t>(1 << bpp));
            std::set<int> seen;
            for (const LevelBand& band : pattern->bands) {
                ASSERT_GT(band.width, 0);
                ASSERT_GT(band.height, 0);
                ASSERT_LE(band.left + band.width, p.width);
                ASSERT_LE(band.top + band.height, p.height);
                for (int y = band.top; y < band.top + band.height; ++y)
                    for (int x = band.left; x < band.left + band.width; ++x) ASSERT_EQ(p.At(x, y), band.level);
                seen.insert(band.level);
            }
            EXPECT_EQ(seen.size(), pattern->bands.size());
        }
    }
}

bool All(const LevelPicture& p, const ScreenRect& r, int level) {
    for (int y = r.top; y < r.bottom(); ++y) {
        for (int x = r.left; x < r.right(); ++x) {
            if (p.At(x, y) != level) return false;
        }
    }
    return r.width > 0 && r.height > 0;
}

// The measuring block: inside the screen and clear of the message area, its
// patches at their levels between white, its finders as drawn and its code
// the model's, read back from the pixels as a photo is read.
TEST(TestPatternDrawing, MeasuringBlockHoldsWhatAPhotoIsReadBy) {
    for (const int bpp : {2, 3, 4, 8}) {
        for (const PatternCase& size : {PatternCase{600, 800}, PatternCase{1404, 1872}, PatternCase{825, 1200}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " + std::to_string(bpp));
            const DeviceInfo device = Screen(size.width, size.height, bpp);
            const TestPattern pattern = *DrawTestPattern(device);
            ASSERT_TRUE(pattern.measuring);
            const MeasuringBlock& block = *pattern.measuring;
            const LevelPicture& p = pattern.picture;
            const int white = p.TopLevel();
            EXPECT_GE(block.area.left, 0);
            EXPECT_LE(block.area.right(), device.width);
            EXPECT_LE(block.area.bottom(), device.messageTop);
            std::vector<int> levels;
            for (const MeasuringPatch& patch : block.patches) {
                EXPECT_TRUE(All(p, patch.patch, patch.level));
                for (const ScreenRect& side : patch.whites) EXPECT_TRUE(All(p, side, white));
                levels.push_back(patch.level);
            }
            // Every measured level twice, the second time from the other end.
            std::vector<int> twice = MeasuredLevels(bpp);
            twice.insert(twice.end(), twice.rbegin(), twice.rend());
            EXPECT_EQ(levels, twice);
            const int m = block.module;
            for (const ScreenRect& f : block.finders) {
                EXPECT_TRUE(All(p, {f.left, f.top, f.width, m}, 0));
                EXPECT_TRUE(All(p, {f.left + m, f.top + m, 5 * m, m}, white));
                EXPECT_TRUE(All(p, {f.left + 2 * m, f.top + 2 * m, 3 * m, 3 * m}, 0));
            }
            const PlanePoint from = block.finderCentre(kTopLeft);
            const double span = block.finderCentre(kTopRight).x - from.x;
            std::uint32_t code = 0;
            for (int bit = 0; bit < kPatternCodeBits; ++bit) {
                const auto levelAt = [&](int cell) {
                    const CodeCellSpan c = CodeCell(cell);
                    return p.At(static_cast<int>(from.x + span * (c.from + c.to) / 2), static_cast<int>(from.y));
                };
                ASSERT_NE(levelAt(2 * bit), levelAt(2 * bit + 1)) << bit;
                code = code << 1 | (levelAt(2 * bit) == 0 ? 1u : 0u);
            }
            EXPECT_EQ(code, PatternCodeOf(device));
            EXPECT_TRUE(IsPatternCode(code));
        }
    }
    // Nothing to measure at one bit; no room on a small screen.
    EXPECT_FALSE(DrawTestPattern(Screen(600, 800, 1))->measuring);
    EXPECT_FALSE(DrawTestPattern(Screen(160, 120, 4))->measuring);
    // Another model, another code; a code that is no code is told.
    EXPECT_NE(PatternCodeOf(Screen(600, 800, 4)), PatternCodeOf(Screen(600, 800, 2)));
    EXPECT_FALSE(IsPatternCode(PatternCodeOf(Screen(600, 800, 4)) ^ 1u));
}

TEST(TestPatternDrawing, IsRefusedWhereThereIsNoLayout) {
    EXPECT_FALSE(DrawTestPattern(Screen(10, 10, 5)));
    EXPECT_FALSE(DrawTestPattern(Screen(0, 10, 4)));
    EXPECT_FALSE(DrawTestPattern(Screen(100000, 100000, 1)));
    // A message area far off the screen is outlined where it meets it, or not at all.
    DeviceInfo wild = Screen(50, 40, 4);
    wild.messageLeft = 2147483000;
    wild.messageWidth = 2147483000;
    EXPECT_TRUE(DrawTestPattern(wild));
}

TEST(GlyphFont, DrawsAsciiAndCyrillicAndBoxesTheRest) {
    LevelPicture picture{40, 9, 1, std::vector<std::uint8_t>(360, 1)};
    EXPECT_EQ(TextWidth("A1", 1), 11);
    EXPECT_EQ(TextWidth("Ж", 2), 10);  // one character of two bytes
    DrawGlyphs(picture, 1, 1, "I", 1, 0);
    // The I's stem runs down column 3 of its cell.
    for (int y = 1; y < 8; ++y) EXPECT_EQ(picture.At(3, y), 0) << y;
    EXPECT_NE(GlyphRows(U'Ж'), GlyphRows(U'€'));
    EXPECT_EQ(GlyphRows(U'ж'), GlyphRows(U'Ж'));
    EXPECT_EQ(GlyphRows(U'€'), GlyphRows(U'\u4E00'));  // both the box
    // Nothing is drawn outside the picture.
    DrawGlyphs(picture, -3, -3, "WWWWWWWWWW", 3, 0);
}

}  // namespace
}  // namespace tavolet
