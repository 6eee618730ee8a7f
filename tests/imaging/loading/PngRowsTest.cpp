// PNG is read row by row through libpng. Qt's own reading of the whole
// picture, which it replaced, is the oracle: every kind of PNG gives Qt's
// pixels byte for byte, and every fit of it, turned or not, gives the whole
// picture's fit.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "imaging/loading/PictureLoader.h"
#include "support/TempFolder.h"

#include <QImage>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::Bytes;
using testing::PngColour;
using testing::PngOptions;
using testing::Screen;
using testsupport::TempFolder;

struct PngCase {
    std::string name;
    PngOptions options;
};

void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }

std::vector<PngCase> PngCases() {
    std::vector<PngCase> cases;
    const struct {
        const char* name;
        PngColour colour;
        std::vector<int> bits;
    } kinds[] = {
        {"Gray", PngColour::gray, {1, 2, 4, 8, 16}},
        {"GrayAlpha", PngColour::grayAlpha, {8, 16}},
        {"Rgb", PngColour::rgb, {8, 16}},
        {"Rgba", PngColour::rgba, {8, 16}},
        {"Palette", PngColour::palette, {1, 2, 4, 8}},
    };
    for (const auto& kind : kinds) {
        for (const int bits : kind.bits) {
            const std::string name = std::string(kind.name) + std::to_string(bits);
            cases.push_back({name, {.colour = kind.colour, .bits = bits}});
            const bool alphaOfItsOwn = kind.colour == PngColour::grayAlpha || kind.colour == PngColour::rgba;
            // Qt misreads 16-bit RGB with a transparent colour; see below.
            const bool qtMisreads = kind.colour == PngColour::rgb && bits == 16;
            if (!alphaOfItsOwn && !qtMisreads) {
                cases.push_back({name + "Transparent", {.colour = kind.colour, .bits = bits, .transparency = true}});
            }
        }
    }
    for (const PngColour colour : {PngColour::gray, PngColour::rgb, PngColour::rgba, PngColour::grayAlpha}) {
        cases.push_back({"EverySixteenBitValue" + std::to_string(cases.size()),
                         {.colour = colour, .bits = 16, .everyValue = true}});
    }
    cases.push_back({"InterlacedRgba8", {.colour = PngColour::rgba, .interlaced = true}});
    cases.push_back({"InterlacedGray2", {.colour = PngColour::gray, .bits = 2, .interlaced = true}});
    cases.push_back(
        {"InterlacedPalette4", {.colour = PngColour::palette, .bits = 4, .interlaced = true, .transparency = true}});
    cases.push_back(
        {"InterlacedRgb16Tall", {.width = 5, .height = 61, .colour = PngColour::rgb, .bits = 16, .interlaced = true}});
    cases.push_back({"OnePixel", {.width = 1, .height = 1}});
    return cases;
}

class PngRowsTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngRowsTest, GivesQtsPixelsAndTheirFits) {
    const TempFolder folder;
    const Bytes bytes = testing::MakePng(GetParam().options);
    const auto path = folder.write("a.png", bytes);
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "png"));
    const PictureResult whole = LoadPictureFile(path);
    ASSERT_TRUE(whole.ok()) << whole.error;
    ASSERT_TRUE(whole.bitmap == testing::OnWhite(qt));

    const int w = whole.bitmap.width();
    const int h = whole.bitmap.height();
    for (const DeviceInfo& screen : {Screen(std::max(1, w * 2 / 3), h * 2), Screen(w + 9, std::max(1, h / 2))}) {
        for (const ScaleMethod scale : {ScaleMethod::nearest, ScaleMethod::smooth}) {
            for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
                for (int turns = 0; turns < 4; ++turns) {
                    const FitOptions options{scale, mode};
                    const Bitmap expected =
                        FitPicture(Upright(whole.bitmap, TurnedClockwise(Orientation{}, turns)), screen, options);
                    const PictureResult fitted = LoadFittedPicture(path, screen, options, turns);
                    ASSERT_TRUE(fitted.ok()) << fitted.error;
                    EXPECT_TRUE(fitted.bitmap == expected)
                        << "scale " << static_cast<int>(scale) << " mode " << static_cast<int>(mode) << " turns "
                        << turns << " screen " << screen.width << "x" << screen.height;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PngRowsTest, ::testing::ValuesIn(PngCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// Qt reads 16-bit RGB with a tRNS colour as if it had an alpha sample of
// its own, which shifts every pixel; here the transparent colour is paper
// white and every other pixel is as in the same picture without tRNS.
TEST(PngRowsEdgeTest, SixteenBitRgbWithATransparentColour) {
    const TempFolder folder;
    const PngOptions plain{.colour = PngColour::rgb, .bits = 16};
    PngOptions transparent = plain;
    transparent.transparency = true;
    const PictureResult opaque = LoadPictureFile(folder.write("plain.png", testing::MakePng(plain)));
    const PictureResult result = LoadPictureFile(folder.write("tRNS.png", testing::MakePng(transparent)));
    ASSERT_TRUE(opaque.ok()) << opaque.error;
    ASSERT_TRUE(result.ok()) << result.error;
    Bitmap expected = opaque.bitmap;
    // The transparent colour is that of the first pixel, and only of it.
    std::fill_n(expected.row(0), 3, std::uint8_t{255});
    EXPECT_TRUE(result.bitmap == expected);
}

// Rows past the last one a fit samples are never decoded: damage there
// shows only in the whole picture.
TEST(PngRowsEdgeTest, DamageBelowTheSampledRowsIsNotRead) {
    const TempFolder folder;
    Bytes bytes = testing::MakePng({.width = 40, .height = 300, .colour = PngColour::rgb});
    // Cut inside the picture data, well below its first rows.
    bytes.resize(bytes.size() * 3 / 4);
    const auto path = folder.write("cut.png", bytes);
    EXPECT_FALSE(LoadPictureFile(path).ok());
    const PictureResult fitted = LoadFittedPicture(path, Screen(40, 20));
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    EXPECT_EQ(fitted.bitmap.height(), 20);
}

}  // namespace
}  // namespace tavolet
