// Pictures past what a decoder may hold whole: a WebP larger than Qt may
// hold is scaled by libwebp while it decodes; what cannot be decoded within
// the bound is refused as too large, before anything is decoded.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/loading/PictureLoader.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <webp/encode.h>

namespace tavolet {
namespace {

using testing::Bytes;
using testing::Screen;
using testsupport::TempFolder;

// Just past the bound at 4 bytes a pixel.
constexpr int kWidth = 7200;
constexpr int kHeight = 6500;
static_assert(static_cast<std::int64_t>(kWidth) * kHeight * 4 > kDecodeMemoryBytes);

// A gradient with a dark band: smooth, so that any scaling gives it back.
std::uint8_t Red(int x) { return static_cast<std::uint8_t>(x * 255 / (kWidth - 1)); }
std::uint8_t Green(int y) { return static_cast<std::uint8_t>(y >= kHeight / 2 && y < kHeight * 3 / 4 ? 30 : 220); }

Bytes LargeWebp(bool lossless) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * kWidth * 3;
        for (int x = 0; x < kWidth; ++x) {
            row[x * 3] = Red(x);
            row[x * 3 + 1] = Green(y);
            row[x * 3 + 2] = 128;
        }
    }
    std::uint8_t* encoded = nullptr;
    const std::size_t size = lossless ? WebPEncodeLosslessRGB(rgb.data(), kWidth, kHeight, kWidth * 3, &encoded)
                                      : WebPEncodeRGB(rgb.data(), kWidth, kHeight, kWidth * 3, 90, &encoded);
    Bytes bytes(encoded, encoded + size);
    WebPFree(encoded);
    return bytes;
}

TEST(LargePicturesTest, AWebpTooLargeForQtIsScaledWhileItDecodes) {
    const TempFolder folder;
    const auto path = folder.write("large.webp", LargeWebp(false));
    const DeviceInfo screen = Screen(600, 800);
    const PictureResult fitted = LoadFittedPicture(path, screen);
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    const Bitmap& b = fitted.bitmap;
    ASSERT_EQ(b.width(), 600);
    ASSERT_EQ(b.height(), 541);
    // The gradient and the band where they belong, within the codec's error.
    double off = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.row(y) + x * 3;
            off += std::abs(p[2] - Red(x * kWidth / 600)) + std::abs(p[1] - Green(y * kHeight / 541));
        }
    }
    EXPECT_LE(off / (2.0 * b.width() * b.height()), 3.0);
    // Turned a quarter clockwise, the band of stored rows [1/2, 3/4) lies in
    // the upright columns [1/4, 1/2), and the gradient runs down.
    const PictureResult turned = LoadFittedPicture(path, screen, FitOptions{}, 1);
    ASSERT_TRUE(turned.ok()) << turned.error;
    ASSERT_EQ(turned.bitmap.width(), 600);
    ASSERT_EQ(turned.bitmap.height(), 664);
    EXPECT_LT(turned.bitmap.row(300)[225 * 3 + 1], 60);
    EXPECT_GT(turned.bitmap.row(300)[450 * 3 + 1], 180);
    EXPECT_LT(turned.bitmap.row(10)[450 * 3 + 2], 20);
    EXPECT_GT(turned.bitmap.row(650)[450 * 3 + 2], 235);
    // Without a screen it would be held whole: refused as too large.
    const PictureResult whole = LoadPictureFile(path);
    EXPECT_FALSE(whole.ok());
    EXPECT_NE(whole.error.find("картинка слишком велика: 7200 × 6500 точек, для её чтения нужно около"),
              std::string::npos)
        << whole.error;
}

// libwebp holds a lossless picture whole while it decodes it.
TEST(LargePicturesTest, ALosslessWebpTooLargeForQtIsRefused) {
    const TempFolder folder;
    const PictureResult fitted = LoadFittedPicture(folder.write("large.webp", LargeWebp(true)), Screen(600, 800));
    EXPECT_FALSE(fitted.ok());
    EXPECT_NE(fitted.error.find("картинка слишком велика: 7200 × 6500 точек"), std::string::npos) << fitted.error;
}

// What Qt would hold of a BMP or GIF past the bound is refused from the
// header alone, before Qt allocates anything.
TEST(LargePicturesTest, QtsPicturesPastTheBoundAreRefusedFromTheHeader) {
    const TempFolder folder;
    // GIF: a 10000 × 10000 screen and picture of two colours, with no data.
    const Bytes gif = {'G', 'I', 'F', '8',  '9', 'a', 0x10, 0x27, 0x10, 0x27, 0x80, 0,    0, 0, 0, 0,
                       255, 255, 255, 0x2C, 0,   0,   0,    0,    0x10, 0x27, 0x10, 0x27, 0, 2, 0, ';'};
    const struct {
        const char* name;
        Bytes bytes;
        const char* size;
    } cases[] = {
        {"big.bmp", testing::BmpHeaderOnly(8000, 7000), "8000 × 7000"},
        {"big.gif", gif, "10000 × 10000"},
    };
    for (const auto& c : cases) {
        const PictureResult result = LoadFittedPicture(folder.write(c.name, c.bytes), Screen(600, 800));
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error.find(std::string("картинка слишком велика: ") + c.size + " точек, для её чтения нужно"),
                  std::string::npos)
            << result.error;
    }
}

}  // namespace
}  // namespace tavolet
