// The text layer drawn by Qt's text layout and laid onto rendered screens.

#include "imaging/Framebuffer.h"
#include "imaging/LogoJob.h"
#include "imaging/TestScreens.h"
#include "imaging/TextLayer.h"
#include "imaging/text/OwnGuiApplication.h"
#include "imaging/text/QtTextRasterizer.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Screen;

// One rasteriser (and so one application) for the whole program.
QtTextRasterizer& Rasterizer() {
    static QtTextRasterizer rasterizer;
    return rasterizer;
}

TextRequest Request(std::string text, int size = 24, bool antialiased = true) {
    TextRequest request;
    request.utf8 = std::move(text);
    request.family = kDefaultTextFamily;
    request.pixelSize = size;
    request.antialiased = antialiased;
    request.maxWidth = 4000;
    request.maxHeight = 4000;
    return request;
}

// The rows and columns holding ink (coverage of at least half).
struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Ink InkOf(const TextCoverage& c) {
    Ink ink{c.width, c.height, 0, 0};
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            if (c.alpha[static_cast<std::size_t>(y) * c.width + x] < 128) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    return ink;
}

// A photo-like field: every gray, changing in both directions.
Bitmap Photo(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto gray = static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 37) % 256);
            std::fill_n(b.row(y) + 3 * x, 3, gray);
        }
    }
    return b;
}

TEST(TextRaster, KnownStringHasItsExtent) {
    // DejaVu Sans: capital H is 0.729 em tall; 40 px gives 29 px of ink.
    const RasterizedText h = Rasterizer().Rasterize(Request("HH", 40));
    ASSERT_FALSE(h.familyMissing);
    const Ink ink = InkOf(h.coverage);
    EXPECT_NEAR(ink.height(), 29, 1);
    // Two H of 0.752 em advance, less one side bearing each side (0.098 em).
    EXPECT_NEAR(ink.width(), 52, 2);
    // Twice the text: twice the advance.
    const Ink four = InkOf(Rasterizer().Rasterize(Request("HHHH", 40)).coverage);
    EXPECT_NEAR(four.width() - ink.width(), 60, 2);
}

TEST(TextRaster, BoldInksMore) {
    const auto inked = [](const TextCoverage& c) {
        return std::count_if(c.alpha.begin(), c.alpha.end(), [](int a) { return a >= 128; });
    };
    TextRequest bold = Request("Иван Петров", 24);
    bold.bold = true;
    EXPECT_GT(inked(Rasterizer().Rasterize(bold).coverage),
              inked(Rasterizer().Rasterize(Request("Иван Петров", 24)).coverage) * 6 / 5);
}

TEST(TextRaster, CyrillicAndLatinBothDraw) {
    for (const char* text : {"Эта книга принадлежит Ивану", "This book belongs to Ivan", "тел. +7 912 345-67-89"}) {
        const RasterizedText drawn = Rasterizer().Rasterize(Request(text));
        const Ink ink = InkOf(drawn.coverage);
        EXPECT_GT(ink.width(), drawn.coverage.width * 3 / 4) << text;
        EXPECT_GT(ink.height(), 10) << text;
    }
    // Different letters, different shapes: no missing-glyph boxes.
    EXPECT_NE(Rasterizer().Rasterize(Request("Ж")).coverage.alpha, Rasterizer().Rasterize(Request("X")).coverage.alpha);
}

TEST(TextRaster, TwoLinesAreTwiceAsTall) {
    const TextCoverage one = Rasterizer().Rasterize(Request("Иван Петров")).coverage;
    const TextCoverage two = Rasterizer().Rasterize(Request("Иван Петров\n+7 912 345-67-89")).coverage;
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_GE(InkOf(two).top + InkOf(two).height(), one.height + 10);
}

TEST(TextRaster, AlignmentPutsShortLinesAtTheirSide) {
    TextRequest request = Request("WWWWWWWW\nI", 30);
    const auto secondLineInk = [&](TextAlign align) {
        request.align = align;
        TextCoverage c = Rasterizer().Rasterize(request).coverage;
        const int lineHeight = c.height / 2;
        c.alpha.erase(c.alpha.begin(), c.alpha.begin() + static_cast<std::ptrdiff_t>(lineHeight) * c.width);
        c.height -= lineHeight;
        return std::pair{InkOf(c), c.width};
    };
    const auto [left, width] = secondLineInk(TextAlign::left);
    const auto [right, widthRight] = secondLineInk(TextAlign::right);
    const auto [centre, widthCentre] = secondLineInk(TextAlign::center);
    EXPECT_LT(left.left, 10);
    EXPECT_GT(right.right, widthRight - 10);
    EXPECT_NEAR((centre.left + centre.right) / 2, widthCentre / 2, 3);
}

TEST(TextRaster, OneBitIsACleanThreshold) {
    const TextCoverage c = Rasterizer().Rasterize(Request("Иван, тел. 8 912", 14, false)).coverage;
    const std::set<int> values(c.alpha.begin(), c.alpha.end());
    EXPECT_EQ(values, (std::set<int>{0, 255}));
}

TEST(TextRaster, MissingFamilyFallsBackToTheDefault) {
    TextRequest request = Request("Tavolet");
    request.family = "No Such Family 4711";
    const RasterizedText drawn = Rasterizer().Rasterize(request);
    EXPECT_TRUE(drawn.familyMissing);
    EXPECT_EQ(drawn.coverage.alpha, Rasterizer().Rasterize(Request("Tavolet")).coverage.alpha);
}

TEST(TextRaster, TooLargeIsToldWithoutDrawing) {
    TextRequest request = Request("Эта книга принадлежит Ивану Петровичу Сидорову", 60);
    request.maxWidth = 600;
    EXPECT_TRUE(Rasterizer().Rasterize(request).tooLarge);
    request = Request("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", 80);
    request.maxHeight = 800;
    EXPECT_TRUE(Rasterizer().Rasterize(request).tooLarge);
}

// Over a photo, at every depth, dithered or not: glyph cores are exactly the
// ink's level, and a plate holds only the plate's and the ink's levels at one bit.
struct DepthCase {
    int bits;
    bool dither;
};

class TextOnScreen : public ::testing::TestWithParam<DepthCase> {};

TEST_P(TextOnScreen, CoresAreTheInksLevel) {
    const DepthCase c = GetParam();
    const DeviceInfo device = Screen(480, 320, c.bits);
    const Bitmap photo = Photo(480, 320);
    for (const TextInk ink : {TextInk::black, TextInk::white}) {
        for (const TextPlate plate : {TextPlate::none, TextPlate::white, TextPlate::black}) {
            const TextCoverage glyphs =
                Rasterizer().Rasterize(Request("Иван Petrov\n8 912 345", 28, c.bits != 1)).coverage;
            const TextStamp stamp = MakeTextStamp(glyphs, TextPadding(28), ink, plate);
            LogoJob job;
            job.settings.dither = c.dither;
            job.source = &photo;
            job.text = &stamp;
            job.textPlace = {40, 100};
            std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
            RenderJob(job, device, frame);
            const int inkLevel = ink == TextInk::black ? 0 : (1 << c.bits) - 1;
            std::set<int> boxLevels;
            for (int y = 0; y < stamp.height; ++y) {
                for (int x = 0; x < stamp.width; ++x) {
                    const auto pos = static_cast<std::uint64_t>((100 + y) * 480 + 40 + x);
                    const int level = *UnpackPixel(frame, pos, c.bits);
                    boxLevels.insert(level);
                    const bool core = stamp.coverage[static_cast<std::size_t>(y) * stamp.width + x] == 255;
                    EXPECT_TRUE(!core || level == inkLevel) << "at " << x << "," << y;
                }
            }
            if (plate == TextPlate::none) continue;
            // A plate of the ink's own colour hides the text: one level;
            // otherwise, at one bit, the plate's and the ink's.
            const bool hidden = (plate == TextPlate::white) == (ink == TextInk::white);
            if (hidden || c.bits == 1) {
                EXPECT_EQ(boxLevels.size(), hidden ? 1u : 2u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, TextOnScreen,
                         ::testing::Values(DepthCase{1, false}, DepthCase{1, true}, DepthCase{2, false},
                                           DepthCase{2, true}, DepthCase{4, false}, DepthCase{4, true},
                                           DepthCase{8, false}, DepthCase{8, true}),
                         [](const ::testing::TestParamInfo<DepthCase>& each) {
                             return std::to_string(each.param.bits) + (each.param.dither ? "BitDithered" : "Bit");
                         });

TEST(TextOnScreen, WhiteTextOnABlackPlate) {
    const DeviceInfo device = Screen(400, 200, 4);
    const TextCoverage glyphs = Rasterizer().Rasterize(Request("Тел. 8 912", 32)).coverage;
    const TextStamp stamp = MakeTextStamp(glyphs, TextPadding(32), TextInk::white, TextPlate::black);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
    StampText(stamp, {10, 20}, device, frame);
    int cores = 0, plate = 0;
    for (int y = 0; y < stamp.height; ++y) {
        for (int x = 0; x < stamp.width; ++x) {
            const std::uint8_t coverage = stamp.coverage[static_cast<std::size_t>(y) * stamp.width + x];
            const int level = *UnpackPixel(frame, static_cast<std::uint64_t>((20 + y) * 400 + 10 + x), 4);
            if (coverage == 255) {
                cores += level == 15;
                EXPECT_EQ(level, 15);
            }
            if (coverage == 0) {
                plate += level == 0;
                EXPECT_EQ(level, 0);
            }
        }
    }
    EXPECT_GT(cores, 100);
    EXPECT_GT(plate, stamp.width * 2 * TextPadding(32));
    // Around the box the screen stays white.
    EXPECT_EQ(*UnpackPixel(frame, 19 * 400 + 10, 4), 15);
    EXPECT_EQ(*UnpackPixel(frame, static_cast<std::uint64_t>(20 * 400 + 10 + stamp.width), 4), 15);
}

TEST(TextOnScreen, BoxOffTheScreenIsCut) {
    const DeviceInfo device = Screen(64, 32, 1);
    TextCoverage full{40, 20, std::vector<std::uint8_t>(800, 255)};
    const TextStamp stamp = MakeTextStamp(full, 2, TextInk::black, TextPlate::none);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)) + 4, 0xFF);
    StampText(stamp, {40, 20}, device, std::span<std::uint8_t>(frame).first(frame.size() - 4));
    EXPECT_EQ(frame[frame.size() - 1], 0xFF);  // past the framebuffer: untouched
    EXPECT_EQ(*UnpackPixel(frame, 22 * 64 + 63, 1), 0);
    EXPECT_EQ(*UnpackPixel(frame, 22 * 64 + 41, 1), 1);  // in the padding
}

TEST(TextOnScreen, PreviewShowsWhatTheFramebufferHolds) {
    const DeviceInfo device = Screen(300, 200, 2);
    const Bitmap photo = Photo(200, 120);
    Bitmap preview;
    const Placement picturePlace{50, 60};
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
    RenderLogo({}, &photo, preview, picturePlace, device, frame);
    const TextStamp stamp =
        MakeTextStamp(Rasterizer().Rasterize(Request("Иван 8 912", 20)).coverage, 5, TextInk::black, TextPlate::none);
    const Placement textPlace{30, 150};  // partly over the picture, partly over white
    StampText(stamp, textPlace, device, frame);
    Bitmap box;
    ComposeTextPreview(stamp, textPlace, preview, picturePlace, 2, box);
    const std::vector<std::uint8_t> grays = FrameGrays(frame, 300, 200, 2);
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            ASSERT_EQ(box.row(y)[3 * x], grays[static_cast<std::size_t>(textPlace.top + y) * 300 + textPlace.left + x]);
        }
    }
}

// The user's platform first, offscreen behind it: no display is needed.
TEST(OwnGuiPlatforms, OffscreenBehindTheOnesTheUserNamed) {
    EXPECT_EQ(OwnGuiPlatforms(nullptr), "offscreen");
    EXPECT_EQ(OwnGuiPlatforms(""), "offscreen");
    EXPECT_EQ(OwnGuiPlatforms("xcb"), "xcb;offscreen");
    EXPECT_EQ(OwnGuiPlatforms("wayland;xcb"), "wayland;xcb;offscreen");
}

}  // namespace
}  // namespace tavolet
