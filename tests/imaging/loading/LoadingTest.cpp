#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/loading/BmpReader.h"
#include "imaging/loading/PictureLoader.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <functional>
#include <optional>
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
using testing::TestFile;
using testsupport::TempFolder;

// A screen larger than any test picture: the fitted load is the whole picture.
const DeviceInfo kHugeScreen = Screen(1 << 20, 1 << 20);

TestFile Jpeg(const JpegOptions& options) {
    TestFile file;
    file.bytes = testing::MakeJpeg(options);
    file.expected = testing::ReferenceJpegDecode(file.bytes);
    return file;
}

TestFile Bmp(const BmpOptions& options) { return testing::MakeBmp(options); }

Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Inserts `extra` before the first marker `marker` (0xFF, marker).
Bytes InsertBefore(Bytes bytes, std::uint8_t marker, const Bytes& extra) {
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == marker) {
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(i), extra.begin(), extra.end());
            return bytes;
        }
    }
    return bytes;
}

// Inserts `extra` half way into the entropy-coded data of the first scan.
Bytes InsertIntoScan(Bytes bytes, const Bytes& extra) {
    for (std::size_t i = 2; i + 3 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) {
            const std::size_t dataStart = i + 2 + (static_cast<std::size_t>(bytes[i + 2]) << 8 | bytes[i + 3]);
            std::size_t at = dataStart + (bytes.size() - dataStart) / 2;
            while (bytes[at - 1] == 0xFF) ++at;  // not inside a stuffed 0xFF 0x00
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
            return bytes;
        }
    }
    return bytes;
}

// The file header's offset of the pixels.
void PutOffset(Bytes& bmp, std::uint32_t offset) {
    for (int i = 0; i < 4; ++i) bmp[10 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(offset >> (8 * i));
}

Bytes Garbage(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// --- every variant that loads -------------------------------------------------------

struct GoodCase {
    std::string name;
    std::string fileName;
    std::function<TestFile()> make;
};

std::vector<GoodCase> GoodCases() {
    auto bmp = [](int bits, BmpKind kind = BmpKind::plain, bool topDown = false, int w = 13, int h = 9) {
        return [=] { return Bmp(BmpOptions{w, h, bits, kind, topDown}); };
    };
    auto jpeg = [](JpegOptions o) { return [=] { return Jpeg(o); }; };
    return {
        {"Bmp1", "a.bmp", bmp(1)},
        {"Bmp4", "a.bmp", bmp(4)},
        {"Bmp8", "a.bmp", bmp(8)},
        {"Bmp16", "a.bmp", bmp(16)},
        {"Bmp16BitFields565", "a.bmp", bmp(16, BmpKind::bitFields565)},
        {"Bmp24", "a.bmp", bmp(24)},
        {"Bmp32", "a.bmp", bmp(32)},
        {"Bmp32V5WithAlpha", "a.bmp", bmp(32, BmpKind::v5Alpha)},
        {"Bmp24Os2Core", "a.bmp", bmp(24, BmpKind::core)},
        {"Bmp8Os2Core", "a.bmp", bmp(8, BmpKind::core)},
        {"Rle8", "a.bmp", bmp(8, BmpKind::rle8, false, 40, 9)},
        {"Rle4", "a.bmp", bmp(4, BmpKind::rle4, false, 40, 9)},
        {"Rle8EndsEarly", "a.bmp", bmp(8, BmpKind::rle8EarlyEnd, false, 40, 9)},
        {"Rle8WithDelta", "a.bmp", bmp(8, BmpKind::rle8Delta, false, 40, 9)},
        {"Rle8ShortRows", "a.bmp", bmp(8, BmpKind::rle8ShortRows, false, 40, 9)},
        {"Rle8TopDown", "a.bmp", bmp(8, BmpKind::rle8, true, 40, 9)},
        {"Rle4TopDown", "a.bmp", bmp(4, BmpKind::rle4, true, 40, 9)},
        // Codes that cover every pixel are enough, without the end codes.
        {"Rle8WithoutEndCodes", "a.bmp",
         [] {
             TestFile f = Bmp(BmpOptions{40, 9, 8, BmpKind::rle8});
             f.bytes.resize(f.bytes.size() - 4);
             return f;
         }},
        // Qt reads the colours first and never goes back for the pixels.
        {"Bmp8OffsetIntoTheColours", "a.bmp",
         [] {
             TestFile f = Bmp(BmpOptions{13, 9, 8});
             PutOffset(f.bytes, 60);
             return f;
         }},
        {"Bmp24TopDown", "a.bmp", bmp(24, BmpKind::plain, true)},
        {"Bmp8TopDown", "a.bmp", bmp(8, BmpKind::plain, true)},
        {"Bmp1TopDown", "a.bmp", bmp(1, BmpKind::plain, true)},
        {"BmpUpperCaseName", "A.BMP", bmp(24)},
        {"BmpMixedCaseName", "a.Bmp", bmp(8)},
        {"BmpCyrillicName", "картинка.bmp", bmp(24)},
        {"Bmp1x1", "a.bmp", bmp(24, BmpKind::plain, false, 1, 1)},
        {"Bmp1x65000", "a.bmp", bmp(8, BmpKind::plain, false, 1, 65000)},
        {"Bmp65000x1", "a.bmp", bmp(24, BmpKind::plain, false, 65000, 1)},
        {"Jpeg420", "a.jpg", jpeg({})},
        {"Jpeg422", "a.jpg", jpeg({.colour = JpegColour::ycc422})},
        {"Jpeg444", "a.jpg", jpeg({.colour = JpegColour::ycc444})},
        {"Jpeg440", "a.jpg", jpeg({.colour = JpegColour::ycc440})},
        {"JpegGray", "a.jpg", jpeg({.colour = JpegColour::gray})},
        {"JpegRgb", "a.jpg", jpeg({.colour = JpegColour::rgb})},
        {"JpegCmyk", "a.jpg", jpeg({.colour = JpegColour::cmyk})},
        {"JpegYcck", "a.jpg", jpeg({.colour = JpegColour::ycck})},
        {"JpegProgressive", "a.jpg", jpeg({.progressive = true})},
        {"JpegProgressiveGray", "a.jpg", jpeg({.colour = JpegColour::gray, .progressive = true})},
        {"JpegProgressiveCmyk", "a.jpg", jpeg({.colour = JpegColour::cmyk, .progressive = true})},
        {"JpegArithmetic", "a.jpg", jpeg({.arithmetic = true})},
        {"JpegRestartMarkers", "a.jpg", jpeg({.restartRows = 1})},
        {"JpegSixtyFourScans", "a.jpg", jpeg({.colour = JpegColour::gray, .scanCount = 64})},
        // Stray bytes between segments change no pixel: libjpeg's warning is let pass.
        {"JpegStrayBytesBetweenSegments", "a.jpg",
         [] {
             TestFile f = Jpeg({});
             f.bytes = InsertBefore(f.bytes, 0xDB, Bytes{1, 2, 3, 4, 5});
             return f;
         }},
        {"JpegUpperCaseName", "A.JPG", jpeg({})},
        {"JpegLongEnding", "a.jpeg", jpeg({})},
        {"JpegMixedCaseLongEnding", "a.Jpeg", jpeg({})},
        {"JpegAnyOtherEnding", "photo.bmp.dat", jpeg({})},
        {"JpegNoEnding", "photo", jpeg({})},
        // Every name is read by its content.
        {"BmpNamedJpg", "a.jpg", bmp(24)},
        {"Bmp8NamedPng", "a.png", bmp(8)},
        {"Jpeg1x1", "a.jpg", jpeg({.width = 1, .height = 1})},
        {"Jpeg1x65000", "a.jpg", jpeg({.width = 1, .height = 65000, .colour = JpegColour::gray})},
        {"Jpeg65000x1", "a.jpg", jpeg({.width = 65000, .height = 1})},
    };
}

void PrintTo(const GoodCase& c, std::ostream* out) { *out << c.name; }

class LoadsTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(LoadsTest, GivesTheWholePictureAsBlueGreenRed) {
    const GoodCase& c = GetParam();
    const TestFile file = c.make();
    const TempFolder folder;
    const auto path = folder.write(c.fileName, file.bytes);

    const PictureResult whole = LoadPictureFile(path);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.bitmap.width(), file.expected.width());
    EXPECT_EQ(whole.bitmap.height(), file.expected.height());
    EXPECT_TRUE(whole.bitmap == file.expected);

    // On a screen larger than the picture the fitted load is the picture.
    const PictureResult fitted = LoadFittedPicture(path, kHugeScreen);
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    EXPECT_TRUE(fitted.bitmap == file.expected);

    // Each load tells the picture's own size, upright and turned, whatever the fit.
    const FitSize size{file.expected.width(), file.expected.height()};
    EXPECT_EQ(whole.pictureSize, size);
    EXPECT_EQ(fitted.pictureSize, size);
    EXPECT_EQ(LoadFittedPicture(path, Screen(8, 8), 1).pictureSize, (FitSize{size.height, size.width}));
    EXPECT_EQ(LoadFittedPicture(path, Screen(8, 8), {ScaleMethod::smooth, FitMode::fill}, 3).pictureSize,
              (FitSize{size.height, size.width}));
    EXPECT_EQ(PictureFileSource(path).Fit(Screen(8, 8), {}, 2).pictureSize, size);
}

INSTANTIATE_TEST_SUITE_P(Variants, LoadsTest, ::testing::ValuesIn(GoodCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// --- every way to fail ------------------------------------------------------------------

struct BadCase {
    std::string name;
    std::string fileName;
    std::function<Bytes()> make;
    std::string reason;  // expected after the file's name
};

std::vector<BadCase> BadCases() {
    auto bmpBytes = [](BmpOptions o) { return Bmp(o).bytes; };
    auto jpegBytes = [](JpegOptions o) { return testing::MakeJpeg(o); };
    const BmpOptions rle8{40, 9, 8, BmpKind::rle8};
    const BmpOptions rle4{40, 9, 4, BmpKind::rle4};
    const JpegOptions photo{.width = 64, .height = 48};
    const JpegOptions progressive{.width = 64, .height = 48, .progressive = true};
    return {
        {"PngStartNamedBmp", "a.bmp", [] { return Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}; },
         "данные картинки повреждены"},
        {"EmptyJpeg", "a.jpg", [] { return Bytes{}; }, "файл пуст"},
        {"EmptyBmp", "a.bmp", [] { return Bytes{}; }, "файл пуст"},
        {"GarbageJpeg", "a.jpg", [] { return Garbage(3000); }, "это не картинка. Открываются"},
        {"GarbageBmp", "a.bmp", [] { return Garbage(3000); }, "это не картинка. Открываются"},
        {"GarbageAfterJpegStart", "a.jpg",
         [] {
             Bytes b = Garbage(3000);
             b[0] = 0xFF;
             b[1] = 0xD8;
             return b;
         },
         "данные картинки повреждены"},
        {"GarbageAfterBmpStart", "a.bmp",
         [] {
             Bytes b = Garbage(3000);
             b[0] = 'B';
             b[1] = 'M';
             return b;
         },
         ""},
        {"BmpHeaderCut", "a.bmp", [=] { return Cut(bmpBytes({}), 30); }, "файл обрывается раньше конца картинки"},
        {"Bmp24Truncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes({});
             return Cut(b, b.size() - 1);
         },
         "файл обрывается раньше конца картинки"},
        {"Bmp8Truncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes({.bits = 8});
             return Cut(b, b.size() - 10);
         },
         "файл обрывается раньше конца картинки"},
        {"Bmp1Truncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes({.bits = 1});
             return Cut(b, b.size() - 4);
         },
         "файл обрывается раньше конца картинки"},
        {"BmpPaletteOnly", "a.bmp", [=] { return Cut(bmpBytes({.bits = 8}), 54 + 1024); },
         "файл обрывается раньше конца картинки"},
        {"Rle8BadOffset", "a.bmp",
         [=] {
             Bytes b = bmpBytes(rle8);
             b[10] = 20;
             b[11] = b[12] = b[13] = 0;
             return b;
         },
         "данные картинки повреждены"},
        {"Rle8Truncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes(rle8);
             return Cut(b, b.size() - 40);
         },
         "файл обрывается раньше конца картинки"},
        {"Rle8OffsetIntoTheColours", "a.bmp",
         [=] {
             Bytes b = bmpBytes(rle8);
             PutOffset(b, 60);
             return b;
         },
         "данные картинки повреждены"},
        // The pixels start after the colours, and ten of their bytes are missing.
        {"Bmp8OffsetIntoTheColoursTruncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes({.bits = 8});
             PutOffset(b, 60);
             return Cut(b, b.size() - 10);
         },
         "файл обрывается раньше конца картинки"},
        {"Rle8LastRowCut", "a.bmp",
         [=] {
             Bytes b = bmpBytes(rle8);
             return Cut(b, b.size() - 6);
         },
         "файл обрывается раньше конца картинки"},
        {"Rle4Truncated", "a.bmp",
         [=] {
             Bytes b = bmpBytes(rle4);
             return Cut(b, b.size() / 2);
         },
         "файл обрывается раньше конца картинки"},
        // 1 KB that leaves out 100 million rows.
        {"Rle8ClaimBeyondItsCodes", "a.bmp", [] { return testing::RleLeavingAllOut(1, 100663824, 114); },
         "данные картинки повреждены"},
        {"JpegHeaderCut", "a.jpg", [=] { return Cut(jpegBytes(photo), 100); }, "файл обрывается раньше конца картинки"},
        {"JpegTruncatedHalf", "a.jpg",
         [=] {
             Bytes b = jpegBytes(photo);
             return Cut(b, b.size() / 2);
         },
         "файл обрывается раньше конца картинки"},
        {"JpegTruncatedNearEnd", "a.jpg",
         [=] {
             Bytes b = jpegBytes(photo);
             return Cut(b, b.size() - 40);
         },
         "файл обрывается раньше конца картинки"},
        {"ProgressiveTruncated", "a.jpg",
         [=] {
             Bytes b = jpegBytes(progressive);
             return Cut(b, b.size() * 2 / 3);
         },
         "файл обрывается раньше конца картинки"},
        {"BmpHugeClaim", "a.bmp", [] { return testing::BmpHeaderOnly(60000, 60000); },
         "картинка слишком велика: 60000 × 60000 точек (наибольшая — 357 млн точек, например 21 800 × 16 400)"},
        {"BmpHugeClaimTopDown", "a.bmp", [] { return testing::BmpHeaderOnly(60000, -60000); },
         "картинка слишком велика: 60000 × 60000 точек"},
        {"BmpLargestIntClaim", "a.bmp", [] { return testing::BmpHeaderOnly(0x7FFFFFFF, -0x7FFFFFFF - 1); },
         "картинка слишком велика: 2147483647 × 2147483648 точек"},
        // libjpeg would go on with gray blocks after a warning; that is a
        // damaged picture here.
        {"JpegMarkerInsideData", "a.jpg",
         [=] {
             return InsertIntoScan(jpegBytes(photo), Bytes{0xFF, 0xD3});
         },
         "данные картинки повреждены (Corrupt JPEG data: premature end of data segment)"},
        {"JpegLossless", "a.jpg",
         [=] {
             Bytes b = jpegBytes({});
             for (std::size_t i = 2; i + 1 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                     b[i + 1] = 0xC3;
                     break;
                 }
             return b;
         },
         "этот вид JPEG не поддерживается"},
        {"JpegHugeClaim", "a.jpg",
         [=] {
             Bytes b = jpegBytes({});
             testing::PatchJpegSize(b, 60000, 60000);
             return b;
         },
         "картинка слишком велика: 60000 × 60000 точек (наибольшая — 357 млн точек, например 21 800 × 16 400)"},
        {"JpegBeyondFormatLimit", "a.jpg",
         [=] {
             Bytes b = jpegBytes({});
             testing::PatchJpegSize(b, 65535, 2);
             return b;
         },
         "картинка слишком велика (больше 65500 точек по стороне)"},
        {"JpegAllowedClaimShortData", "a.jpg",
         [=] {
             Bytes b = jpegBytes({});
             testing::PatchJpegSize(b, 18000, 18000);
             return b;
         },
         "данные картинки повреждены"},
        {"BmpShortHeaderVariant", "a.bmp",
         [=] {
             Bytes b = bmpBytes({});
             b[14] = 16;
             return b;
         },
         "этот вид BMP не поддерживается"},
        {"BmpEmbeddedPng", "a.bmp",
         [=] {
             Bytes b = bmpBytes({});
             b[30] = 5;
             return b;
         },
         "этот вид BMP не поддерживается"},
        {"Bmp2Bits", "a.bmp",
         [=] {
             Bytes b = bmpBytes({});
             b[28] = 2;
             return b;
         },
         "этот вид BMP не поддерживается"},
        // 225 Mpx is allowed, but progressive 4:4:4 keeps 6 bytes of
        // coefficients per pixel: over libjpeg's 1 GiB.
        {"ProgressiveNeedsTooMuchMemory", "a.jpg",
         [=] {
             Bytes b = jpegBytes({.colour = JpegColour::ycc444, .progressive = true});
             testing::PatchJpegSize(b, 15000, 15000);
             return b;
         },
         "не хватает памяти для картинки"},
        {"BmpZeroWidth", "a.bmp", [] { return testing::BmpHeaderOnly(0, 10); },
         "в картинке нет ни одной точки (0 × 10)"},
        {"BmpZeroHeight", "a.bmp", [] { return testing::BmpHeaderOnly(10, 0); },
         "в картинке нет ни одной точки (10 × 0)"},
        {"BmpNegativeWidth", "a.bmp", [] { return testing::BmpHeaderOnly(-5, 10); }, "данные картинки повреждены"},
        {"JpegZeroHeight", "a.jpg",
         [=] {
             Bytes b = jpegBytes({});
             testing::PatchJpegSize(b, 37, 0);
             return b;
         },
         "в картинке нет ни одной точки (37 × 0)"},
        {"JpegTooManyScans", "a.jpg", [=] { return jpegBytes({.colour = JpegColour::gray, .scanCount = 127}); },
         "в картинке JPEG слишком много проходов"},
    };
}

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class FailsTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(FailsTest, NamesTheFileAndTheReasonAndGivesNoPicture) {
    const BadCase& c = GetParam();
    const TempFolder folder;
    const auto path = folder.write(c.fileName, c.make());
    const std::string prefix = "Не удалось прочитать файл «" + path.string() + "»: ";

    const PictureResult whole = LoadPictureFile(path);
    const PictureResult fitted = LoadFittedPicture(path, Screen(600, 800));
    EXPECT_EQ(fitted.error, whole.error);
    for (const PictureResult& result : {whole, fitted}) {
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.bitmap.empty());
        EXPECT_EQ(result.error.rfind(prefix, 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.reason, prefix.size()), std::string::npos) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FailsTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& testCase) { return testCase.param.name; });

// Pixels that an RLE stream leaves out are index 0, also when the memory the
// picture lands in held another picture just before.
TEST(LoadPictureTest, RlePixelsLeftOutAreIndexZeroEveryTime) {
    const TempFolder folder;
    const auto full = folder.write("full.bmp", Bmp(BmpOptions{40, 9, 8, BmpKind::rle8}).bytes);
    for (const BmpKind kind : {BmpKind::rle8EarlyEnd, BmpKind::rle8Delta, BmpKind::rle8ShortRows}) {
        const TestFile partial = Bmp(BmpOptions{40, 9, 8, kind});
        const auto path = folder.write("partial.bmp", partial.bytes);
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(LoadPictureFile(full).ok());
            const PictureResult result = LoadPictureFile(path);
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_TRUE(result.bitmap == partial.expected) << static_cast<int>(kind);
            const PictureResult fitted = LoadFittedPicture(path, Screen(20, 100));
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == FitPicture(partial.expected, Screen(20, 100))) << static_cast<int>(kind);
        }
    }
}

// What RLE codes leave out costs them nothing, while the whole picture has
// every pixel: beyond a few megapixels the codes must grow with the picture.
// Both loads take or refuse the same files.
// Damaged codes: a run past the end of the first row, then a literal whose
// bytes are an end code to a decoder that stopped at that row's end. Which
// pixels such codes skip is the decoder's business; they are the same index
// 0 whatever the memory held, and both loads give the same picture.
TEST(LoadPictureTest, RleCodesPastTheirRowGiveOnePictureEveryTime) {
    Bytes damaged = {50, 7, 0, 4, 0, 1, 0, 0, 0, 0};
    Bytes flat;
    for (int row = 0; row < 9; ++row) {
        if (row > 0) damaged.insert(damaged.end(), {40, 5, 0, 0});
        flat.insert(flat.end(), {40, 200, 0, 0});
    }
    const TempFolder folder;
    const auto path = folder.write("damaged.bmp", testing::Rle8WithCodes(40, 9, damaged));
    // Pictures of the same size, loaded just before, leave their pixels in
    // the memory the next one may get.
    const std::filesystem::path before[] = {folder.write("pattern.bmp", Bmp(BmpOptions{40, 9, 8, BmpKind::rle8}).bytes),
                                            folder.write("flat.bmp", testing::Rle8WithCodes(40, 9, flat))};
    const DeviceInfo screen = Screen(20, 100);
    std::optional<Bitmap> first;
    for (const auto& other : before) {
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(LoadPictureFile(other).ok());
            const PictureResult whole = LoadPictureFile(path);
            ASSERT_TRUE(whole.ok()) << whole.error;
            if (!first) first = whole.bitmap;
            EXPECT_TRUE(whole.bitmap == *first) << other << ", round " << round;
            ASSERT_TRUE(LoadPictureFile(other).ok());
            const PictureResult fitted = LoadFittedPicture(path, screen);
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == FitPicture(*first, screen)) << other << ", round " << round;
        }
    }
}

TEST(LoadPictureTest, RleLeavingPixelsOutIsAPictureWhileItsCodesHoldIt) {
    constexpr std::int32_t kWidth = 2048;
    constexpr std::size_t kCodes = 1200;
    const auto rowsFor = [](std::int64_t pixels) { return static_cast<std::int32_t>(pixels / kWidth); };
    const std::int32_t freeRows = rowsFor(loading::kRleFreePixels);
    const std::int32_t heldRows = rowsFor(static_cast<std::int64_t>(kCodes) * loading::kRlePixelsPerCodeByte);
    struct Claim {
        std::int32_t height;
        std::size_t codeBytes;
        bool opens;
    };
    const Claim claims[] = {
        {freeRows, 2, true},  // the end code alone
        {freeRows + 1, 2, false},
        {heldRows, kCodes, true},
        {heldRows + 1, kCodes, false},
    };
    const DeviceInfo screen = Screen(600, 800);
    const TempFolder folder;
    for (const Claim& claim : claims) {
        const std::string context = std::to_string(kWidth) + " × " + std::to_string(claim.height) + " in " +
                                    std::to_string(claim.codeBytes) + " bytes of codes";
        const auto path = folder.write("a.bmp", testing::RleLeavingAllOut(kWidth, claim.height, claim.codeBytes));
        const PictureResult whole = LoadPictureFile(path);
        const PictureResult fitted = LoadFittedPicture(path, screen);
        ASSERT_EQ(whole.ok(), claim.opens) << context << ": " << whole.error;
        EXPECT_EQ(fitted.error, whole.error) << context;
        if (!claim.opens) {
            EXPECT_NE(whole.error.find("данные картинки повреждены"), std::string::npos)
                << context << ": " << whole.error;
            continue;
        }
        ASSERT_EQ(whole.bitmap.width(), kWidth) << context;
        ASSERT_EQ(whole.bitmap.height(), claim.height) << context;
        bool black = true;
        for (int y = 0; y < whole.bitmap.height() && black; ++y) {
            const std::uint8_t* row = whole.bitmap.row(y);
            black = std::all_of(row, row + whole.bitmap.rowBytes(), [](std::uint8_t v) { return v == 0; });
        }
        EXPECT_TRUE(black) << context;
        EXPECT_TRUE(fitted.bitmap == FitPicture(whole.bitmap, screen)) << context;
    }
}

TEST(LoadPictureTest, MissingFileIsNamed) {
    const TempFolder folder;
    const auto path = folder.path() / "нет такого.jpg";
    const PictureResult result = LoadFittedPicture(path, Screen(600, 800));
    EXPECT_EQ(result.error, "Не удалось прочитать файл «" + path.string() + "»: файл не найден");
    EXPECT_EQ(LoadPictureFile(folder.path() / "missing" / "a.bmp").error,
              "Не удалось прочитать файл «" + (folder.path() / "missing" / "a.bmp").string() + "»: файл не найден");
}

TEST(LoadPictureTest, FolderIsRefused) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.path() / "pictures.bmp");
    const PictureResult result = LoadPictureFile(folder.path() / "pictures.bmp");
    EXPECT_EQ(result.error,
              "Не удалось прочитать файл «" + (folder.path() / "pictures.bmp").string() + "»: это папка, а не файл");
}

// --- files made elsewhere ---------------------------------------------------------------

void ExpectColour(const Bitmap& bitmap, int x, int y, int r, int g, int b, int tolerance) {
    const std::uint8_t* px = bitmap.row(y) + static_cast<std::size_t>(x) * 3;
    EXPECT_NEAR(px[2], r, tolerance) << "red at " << x << "," << y;
    EXPECT_NEAR(px[1], g, tolerance) << "green at " << x << "," << y;
    EXPECT_NEAR(px[0], b, tolerance) << "blue at " << x << "," << y;
}

// 24 × 16: red, with blue top right, green bottom left and a white patch.
void ExpectQuadrants(const Bitmap& bitmap, int tolerance) {
    ASSERT_EQ(bitmap.width(), 24);
    ASSERT_EQ(bitmap.height(), 16);
    ExpectColour(bitmap, 4, 3, 255, 0, 0, tolerance);
    ExpectColour(bitmap, 19, 3, 0, 0, 255, tolerance);
    ExpectColour(bitmap, 4, 12, 0, 255, 0, tolerance);
    ExpectColour(bitmap, 17, 11, 255, 255, 255, tolerance);
    ExpectColour(bitmap, 22, 15, 255, 0, 0, tolerance);
}

TEST(LoadPictureTest, ImageMagickRle8) {
    const PictureResult result =
        LoadPictureFile(std::filesystem::path(TAVOLET_FIXTURES) / "imaging" / "quadrants-rle8-magick.bmp");
    ASSERT_TRUE(result.ok()) << result.error;
    ExpectQuadrants(result.bitmap, 0);
    // Exact at every pixel, including the edges between the areas.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            const bool blue = x >= 12 && y < 8;
            const bool green = x < 12 && y >= 8;
            const bool white = x >= 15 && x < 21 && y >= 10 && y < 14;
            const std::uint8_t* px = result.bitmap.row(y) + static_cast<std::size_t>(x) * 3;
            const int r = white || (!blue && !green) ? 255 : 0;
            const int g = white || green ? 255 : 0;
            const int b = white || blue ? 255 : 0;
            EXPECT_EQ(px[2], r) << x << "," << y;
            EXPECT_EQ(px[1], g) << x << "," << y;
            EXPECT_EQ(px[0], b) << x << "," << y;
        }
    }
}

// ImageMagick writes CMYK with the Adobe marker and inverted values: the
// colours come out right only when the inversion is honoured.
TEST(LoadPictureTest, ImageMagickCmykJpegKeepsItsColours) {
    const PictureResult result =
        LoadPictureFile(std::filesystem::path(TAVOLET_FIXTURES) / "imaging" / "quadrants-cmyk-magick.jpg");
    ASSERT_TRUE(result.ok()) << result.error;
    ExpectQuadrants(result.bitmap, 40);
}

}  // namespace
}  // namespace tavolet
