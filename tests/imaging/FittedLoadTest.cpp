// The fitted load decodes only the rows it samples (and, for JPEG, lets
// libjpeg pass over the others). These tests hold it to the plain way, the
// whole picture followed by FitPicture, byte for byte.

#include "TestPictures.h"

#include "imaging/Fit.h"
#include "imaging/PictureLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavolet {
namespace {

using testing::BmpKind;
using testing::BmpOptions;
using testing::Bytes;
using testing::JpegColour;
using testing::JpegOptions;
using testing::Screen;
using testing::TempFolder;

struct FitCase {
    std::string name;
    std::string fileName;
    std::function<Bytes()> make;
};

std::vector<FitCase> FitCases() {
    auto jpeg = [](JpegOptions o) { return [=] { return testing::MakeJpeg(o); }; };
    auto bmp = [](BmpOptions o) { return [=] { return testing::MakeBmp(o).bytes; }; };
    // Odd sizes, so that the last MCU row and column are partial.
    const int w = 61;
    const int h = 45;
    return {
        {"Jpeg420", "a.jpg", jpeg({.width = w, .height = h})},
        {"Jpeg422", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::ycc422})},
        {"Jpeg444", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::ycc444})},
        {"Jpeg440", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::ycc440})},
        {"JpegGray", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::gray})},
        {"JpegRgb", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::rgb})},
        {"JpegCmyk", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::cmyk})},
        {"JpegYcck", "a.jpg", jpeg({.width = w, .height = h, .colour = JpegColour::ycck})},
        {"JpegProgressive420", "a.jpg", jpeg({.width = w, .height = h, .progressive = true})},
        {"JpegProgressive444", "a.jpg",
         jpeg({.width = w, .height = h, .colour = JpegColour::ycc444, .progressive = true})},
        {"JpegProgressiveGray", "a.jpg",
         jpeg({.width = w, .height = h, .colour = JpegColour::gray, .progressive = true})},
        {"JpegProgressiveCmyk", "a.jpg",
         jpeg({.width = w, .height = h, .colour = JpegColour::cmyk, .progressive = true})},
        {"JpegArithmetic", "a.jpg", jpeg({.width = w, .height = h, .arithmetic = true})},
        {"JpegRestartMarkers", "a.jpg", jpeg({.width = w, .height = h, .restartRows = 1})},
        // Tall: a narrow screen skips many whole MCU rows between samples.
        {"Jpeg420Tall", "a.jpg", jpeg({.width = 23, .height = 301})},
        {"Jpeg422Tall", "a.jpg", jpeg({.width = 23, .height = 301, .colour = JpegColour::ycc422})},
        {"Jpeg440Tall", "a.jpg", jpeg({.width = 23, .height = 301, .colour = JpegColour::ycc440})},
        {"JpegProgressiveTall", "a.jpg", jpeg({.width = 23, .height = 301, .progressive = true})},
        {"JpegCmykTall", "a.jpg", jpeg({.width = 23, .height = 301, .colour = JpegColour::ycck})},
        {"Bmp24", "a.bmp", bmp({.width = w, .height = h})},
        {"Bmp8", "a.bmp", bmp({.width = w, .height = h, .bits = 8})},
        {"Bmp1", "a.bmp", bmp({.width = w, .height = h, .bits = 1})},
        {"Bmp4TopDown", "a.bmp", bmp({.width = w, .height = h, .bits = 4, .topDown = true})},
        {"Bmp16", "a.bmp", bmp({.width = w, .height = h, .bits = 16})},
        {"Bmp32Alpha", "a.bmp", bmp({.width = w, .height = h, .kind = BmpKind::v5Alpha})},
        {"Rle4", "a.bmp", bmp({.width = w, .height = h, .kind = BmpKind::rle4})},
        {"Rle8ShortRows", "a.bmp", bmp({.width = w, .height = h, .kind = BmpKind::rle8ShortRows})},
        {"Bmp24Tall", "a.bmp", bmp({.width = 23, .height = 301})},
    };
}

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class FittedLoadTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        path_ = folder_.write(GetParam().fileName, GetParam().make());
        const PictureResult whole = LoadPictureFile(path_);
        ASSERT_TRUE(whole.ok()) << whole.error;
        whole_ = whole.bitmap;
    }

    void ExpectSameAsFitPicture(const DeviceInfo& screen) {
        const Bitmap expected = FitPicture(whole_, screen);
        const PictureResult fitted = LoadFittedPicture(path_, screen);
        ASSERT_TRUE(fitted.ok()) << fitted.error;
        EXPECT_EQ(fitted.bitmap.width(), expected.width()) << screen.width << "x" << screen.height;
        EXPECT_EQ(fitted.bitmap.height(), expected.height()) << screen.width << "x" << screen.height;
        EXPECT_TRUE(fitted.bitmap == expected) << "screen " << screen.width << "x" << screen.height;
    }

    TempFolder folder_;
    std::filesystem::path path_;
    Bitmap whole_;
};

TEST_P(FittedLoadTest, NamedScreens) {
    const int w = whole_.width();
    const int h = whole_.height();
    struct Named {
        const char* what;
        DeviceInfo screen;
    };
    const Named screens[] = {
        {"wider and taller", Screen(w + 50, h + 50)},
        {"exactly the picture", Screen(w, h)},
        {"one column narrower", Screen(w - 1, h + 50)},
        {"narrower", Screen(w * 2 / 3, h * 10)},
        {"narrower, height cut", Screen(w * 2 / 3, h / 3)},
        {"as wide, height cut", Screen(w, h / 2)},
        {"wider, height cut", Screen(w + 10, h / 2)},
        {"taller", Screen(w / 2, h * 3)},
        {"5 px wide", Screen(5, h)},
        {"1 px wide", Screen(1, h)},
        {"1 px high", Screen(w / 2, 1)},
        {"too flat for a row", Screen(w / 2, 0)},
        {"no width", Screen(0, h)},
    };
    for (const Named& n : screens) {
        SCOPED_TRACE(n.what);
        ExpectSameAsFitPicture(n.screen);
    }
}

// Every screen width from 1 to wider than the picture: every pattern of
// sampled and skipped rows the picture allows.
TEST_P(FittedLoadTest, EveryScreenWidth) {
    for (int width = 1; width <= whole_.width() + 2; ++width) {
        ExpectSameAsFitPicture(Screen(width, 1 << 20));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FittedLoadTest, ::testing::ValuesIn(FitCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// A very wide, flat picture whose fitted height truncates to 0 gives an empty
// bitmap and no error.
TEST(FittedLoadEdgeTest, FlatPictureFitsToNothing) {
    const TempFolder folder;
    const auto jpeg = folder.write("flat.jpg", testing::MakeJpeg({.width = 400, .height = 2}));
    const auto bmp = folder.write("flat.bmp", testing::MakeBmp({.width = 400, .height = 2}).bytes);
    for (const auto& path : {jpeg, bmp}) {
        const PictureResult fitted = LoadFittedPicture(path, Screen(100, 800));
        ASSERT_TRUE(fitted.ok()) << fitted.error;
        EXPECT_TRUE(fitted.bitmap.empty());
        EXPECT_EQ(fitted.bitmap.width(), 100);
        EXPECT_EQ(fitted.bitmap.height(), 0);
    }
}

// The benchmark's shape, small: 4:3 landscape onto a portrait e-book screen.
TEST(FittedLoadEdgeTest, LandscapePhotoOnPortraitScreen) {
    const TempFolder folder;
    const auto path = folder.write("photo.jpg", testing::MakeJpeg({.width = 600, .height = 400}));
    const PictureResult whole = LoadPictureFile(path);
    ASSERT_TRUE(whole.ok()) << whole.error;
    const DeviceInfo screen = Screen(140, 187);
    const PictureResult fitted = LoadFittedPicture(path, screen);
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    EXPECT_EQ(fitted.bitmap.width(), 140);
    EXPECT_EQ(fitted.bitmap.height(), 93);
    EXPECT_TRUE(fitted.bitmap == FitPicture(whole.bitmap, screen));
}

}  // namespace
}  // namespace tavolet
