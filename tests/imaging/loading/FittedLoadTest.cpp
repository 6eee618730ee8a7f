// The fitted load decodes only the rows it samples (and, for JPEG, lets
// libjpeg pass over the others). These tests hold it to the plain way, the
// whole picture followed by FitPicture, byte for byte.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "imaging/loading/JpegReader.h"
#include "imaging/loading/LoadText.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/SmoothJpeg.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testing::BmpKind;
using testing::BmpOptions;
using testing::Bytes;
using testing::JpegColour;
using testing::JpegOptions;
using testing::Screen;
using testsupport::TempFolder;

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
        // Three and four rows to a row group of the decoder.
        {"JpegThreeRowsOfEachComponent", "a.jpg",
         jpeg({.width = w, .height = h, .colour = JpegColour::ycc444, .sampling = {{1, 3}, {1, 3}, {1, 3}}})},
        {"YcckWithTheBlackThreeTimes", "a.jpg",
         jpeg({.width = w, .height = h, .colour = JpegColour::ycck, .sampling = {{1, 1}, {1, 1}, {1, 1}, {1, 3}}})},
        // At this size a skip used to leave the decoder turning for ever.
        {"JpegProgressiveFourRowsOfChroma", "a.jpg",
         jpeg({.width = 39, .height = 57, .progressive = true, .sampling = {{2, 2}, {2, 1}, {1, 4}}})},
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

// The other fits stream the same way and give FitPicture's bytes; smooth
// JPEG too, as long as libjpeg is not asked to scale: reductions below 16/7,
// where even 7/8 would leave less than 2× for the average.
TEST_P(FittedLoadTest, OtherFitsAsFitPicture) {
    const int w = whole_.width();
    const int h = whole_.height();
    const DeviceInfo screens[] = {Screen(w * 2 / 3, h * 2), Screen(w + 9, h + 30), Screen(w / 2, h), Screen(w, h),
                                  Screen(w * 3, h / 2)};
    for (const ScaleMethod scale : {ScaleMethod::nearest, ScaleMethod::smooth}) {
        for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
            const FitOptions options{scale, mode};
            for (const DeviceInfo& screen : screens) {
                const auto name = ::testing::Message()
                                  << "scale " << static_cast<int>(scale) << " mode " << static_cast<int>(mode)
                                  << " screen " << screen.width << "x" << screen.height;
                const FitGeometry g = FitGeometryFor(w, h, screen, mode);
                ASSERT_LT(7 * g.sourceSpan, 16 * g.fittedSpan) << name;
                const PictureResult fitted = LoadFittedPicture(path_, screen, options);
                ASSERT_TRUE(fitted.ok()) << fitted.error << name;
                EXPECT_TRUE(fitted.bitmap == FitPicture(whole_, screen, options)) << name;
            }
        }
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

// A JPEG smooth-fitted onto a screen.
struct SmoothCase {
    JpegOptions jpeg;
    DeviceInfo screen;
    FitMode mode;
};

// Smooth JPEG loading with a reduction of 4× or more lets libjpeg decode at a
// reduced scale first, which averages in encoded rather than linear terms
// and in its own way. The bound: per channel on average within 2.5 of fitting
// the whole picture, and within 40 at worst (a hard black/white edge split by
// the first stage: linear and encoded averages of such a pixel lie far apart).
TEST(FittedLoadEdgeTest, SmoothJpegWithDctScalingStaysCloseToTheWholePicture) {
    const TempFolder folder;
    const SmoothCase cases[] = {
        {{.width = 600, .height = 400}, Screen(140, 187), FitMode::width},  // 4.3×: decoded at 4/8
        {{.width = 600, .height = 400}, Screen(70, 90), FitMode::whole},    // 8.6×: at 2/8
        {{.width = 601, .height = 803, .colour = JpegColour::ycc444}, Screen(31, 40), FitMode::fill},  // at 1/8
        {{.width = 400, .height = 600, .colour = JpegColour::cmyk, .progressive = true}, Screen(90, 90), FitMode::fill},
        {{.width = 333, .height = 500, .colour = JpegColour::gray}, Screen(50, 400), FitMode::width},
    };
    for (const SmoothCase& c : cases) {
        const auto path = folder.write("photo.jpg", testing::MakeJpeg(c.jpeg));
        const PictureResult whole = LoadPictureFile(path);
        ASSERT_TRUE(whole.ok()) << whole.error;
        const FitOptions options{ScaleMethod::smooth, c.mode};
        const Bitmap expected = FitPicture(whole.bitmap, c.screen, options);
        const PictureResult fitted = LoadFittedPicture(path, c.screen, options);
        ASSERT_TRUE(fitted.ok()) << fitted.error;
        ASSERT_EQ(fitted.bitmap.width(), expected.width());
        ASSERT_EQ(fitted.bitmap.height(), expected.height());
        int largest = 0;
        double sum = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (std::size_t i = 0; i < expected.rowBytes(); ++i) {
                const int d = std::abs(fitted.bitmap.row(y)[i] - expected.row(y)[i]);
                largest = std::max(largest, d);
                sum += d;
            }
        }
        const double mean = sum / (static_cast<double>(expected.rowBytes()) * expected.height());
        std::printf("%dx%d onto %dx%d: largest %d, mean %.3f\n", c.jpeg.width, c.jpeg.height, c.screen.width,
                    c.screen.height, largest, mean);
        EXPECT_LE(largest, 40) << c.jpeg.width << "x" << c.jpeg.height;
        EXPECT_LE(mean, 2.5) << c.jpeg.width << "x" << c.jpeg.height;
    }
}

// The smooth decode of `path` in `bands` bands, the second reader opening
// what `reopen` gives.
std::string SmoothInBands(const std::filesystem::path& path, const DeviceInfo& screen, FitMode mode, int bands,
                          const loading::Reopen& reopen, Bitmap& out) {
    std::string reason;
    const loading::FileHandle file = loading::OpenPictureFile(path, reason);
    if (!file) return reason;
    loading::JpegReader jpeg(file.get());
    if (reason = jpeg.readHeader(); !reason.empty()) return reason;
    const FitGeometry geometry = FitGeometryFor(jpeg.width(), jpeg.height(), screen, mode);
    return loading::DecodeSmoothJpeg(jpeg, reopen, {}, geometry, bands, out);
}

loading::Reopen Opening(const std::filesystem::path& path) {
    return [path](std::string& reason) { return loading::OpenPictureFile(path, reason); };
}

// Two readers, each decoding its band of the fitted picture, give the bytes of
// one reader decoding it all: at every DCT scale, with every sampling and
// colour model, with restart markers, and with a band edge inside a partial
// last MCU row.
TEST(SmoothJpegBands, TwoBandsGiveTheBytesOfOne) {
    const TempFolder folder;
    const SmoothCase cases[] = {
        {{.width = 600, .height = 400}, Screen(140, 187), FitMode::width},  // decoded at 4/8
        {{.width = 601, .height = 403, .colour = JpegColour::ycc422}, Screen(70, 90), FitMode::whole},  // at 2/8
        {{.width = 601, .height = 803, .colour = JpegColour::ycc444}, Screen(31, 40), FitMode::fill},   // at 1/8
        {{.width = 333, .height = 500, .colour = JpegColour::ycc440}, Screen(50, 400), FitMode::width},
        {{.width = 250, .height = 170, .colour = JpegColour::gray}, Screen(200, 300), FitMode::fill},  // full size
        {{.width = 400, .height = 600, .colour = JpegColour::ycck}, Screen(90, 90), FitMode::fill},
        {{.width = 500, .height = 333, .restartRows = 1}, Screen(100, 100), FitMode::whole},
        {{.width = 400, .height = 300, .progressive = true}, Screen(90, 120), FitMode::width},
    };
    for (const SmoothCase& c : cases) {
        const auto path = folder.write("photo.jpg", testing::MakeJpeg(c.jpeg));
        Bitmap one;
        Bitmap two;
        ASSERT_EQ(SmoothInBands(path, c.screen, c.mode, 1, {}, one), "");
        ASSERT_EQ(SmoothInBands(path, c.screen, c.mode, 2, Opening(path), two), "");
        ASSERT_FALSE(one.empty());
        EXPECT_TRUE(two == one) << c.jpeg.width << "x" << c.jpeg.height << " onto " << c.screen.width << "x"
                                << c.screen.height;
    }
}

// When the file cannot be opened a second time, one reader does it all; when
// the second reader finds another picture or a shorter file there (changed
// since the first one opened it), the load fails with a reason instead of
// mixing two pictures.
TEST(SmoothJpegBands, SecondReaderWithoutTheSameFile) {
    const TempFolder folder;
    const auto path = folder.write("photo.jpg", testing::MakeJpeg({.width = 600, .height = 400}));
    const auto other = folder.write("other.jpg", testing::MakeJpeg({.width = 640, .height = 400}));
    Bytes cut = testing::MakeJpeg({.width = 600, .height = 400});
    cut.resize(cut.size() / 2);
    const auto shorter = folder.write("shorter.jpg", cut);
    const DeviceInfo screen = Screen(140, 187);

    Bitmap one;
    ASSERT_EQ(SmoothInBands(path, screen, FitMode::width, 1, {}, one), "");
    const loading::Reopen refused = [](std::string& reason) {
        reason = loading::kReasonNoAccess;
        return loading::FileHandle();
    };
    Bitmap out;
    EXPECT_EQ(SmoothInBands(path, screen, FitMode::width, 2, refused, out), "");
    EXPECT_TRUE(out == one);
    EXPECT_EQ(SmoothInBands(path, screen, FitMode::width, 2, Opening(other), out), loading::kReasonReadError);
    const std::string truncated = SmoothInBands(path, screen, FitMode::width, 2, Opening(shorter), out);
    EXPECT_FALSE(truncated.empty());
}

// A picture large enough for two bands takes them through LoadFittedPicture
// (on a machine with two cores) and still gives the bytes of one band.
TEST(SmoothJpegBands, LargePictureLoadsAsInOneBand) {
    const TempFolder folder;
    const auto path = folder.write("big.jpg", testing::MakeJpeg({.width = 2600, .height = 1700}));
    const DeviceInfo screen = Screen(600, 800);
    Bitmap one;
    ASSERT_EQ(SmoothInBands(path, screen, FitMode::width, 1, {}, one), "");
    const PictureResult loaded = LoadFittedPicture(path, screen, {ScaleMethod::smooth, FitMode::width});
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_TRUE(loaded.bitmap == one);
}

// A nearest fit of a picture large enough for two bands (on a machine with
// two cores) gives the bytes of the whole picture fitted: for each fit, turned
// or not, enlarging too, with the band edge in a partial MCU row.
TEST(NearestJpegBands, LargePictureLoadsAsTheWholePictureFitted) {
    const TempFolder folder;
    const auto path = folder.write("big.jpg", testing::MakeJpeg({.width = 2603, .height = 1701}));
    const PictureResult whole = LoadPictureFile(path);
    ASSERT_TRUE(whole.ok()) << whole.error;
    const struct {
        DeviceInfo screen;
        FitMode mode;
        int turns;
    } cases[] = {
        {Screen(600, 800), FitMode::width, 0},  {Screen(600, 800), FitMode::width, 1},
        {Screen(600, 800), FitMode::whole, 0},  {Screen(600, 800), FitMode::fill, 3},
        {Screen(3000, 4000), FitMode::fill, 0},
    };
    for (const auto& c : cases) {
        const FitOptions options{ScaleMethod::nearest, c.mode};
        const Orientation turn = TurnedClockwise(Orientation{}, c.turns);
        const Bitmap expected = FitPicture(Upright(whole.bitmap, turn), c.screen, options);
        const PictureResult loaded = LoadFittedPicture(path, c.screen, options, c.turns);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_TRUE(loaded.bitmap == expected) << static_cast<int>(c.mode) << " turned " << c.turns;
    }
}

}  // namespace
}  // namespace tavolet
