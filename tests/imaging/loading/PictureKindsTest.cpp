// Pictures as people have them: formats recognised by content, EXIF
// orientation, transparency on white, colour profiles.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/loading/PictureFile.h"
#include "imaging/loading/PictureLoader.h"
#include "imaging/loading/QtReading.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <lcms2.h>

namespace tavolet {
namespace {

using testing::Bytes;
using testing::JpegColour;
using testing::JpegOptions;
using testing::OnWhite;
using testing::Screen;
using testsupport::TempFolder;

const std::filesystem::path kFixtures = std::filesystem::path(TAVOLET_FIXTURES) / "imaging";

// --- pictures ----------------------------------------------------------------------

// Flat 8 × 8 blocks of distinct colours: JPEG at quality 100 without
// subsampling gives gray blocks back exactly, whichever way they are stored.
Bitmap Blocks(int width, int height, bool gray) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int block = (y / 8) * ((width + 7) / 8) + x / 8;
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(20 + block * 37 % 220);
            p[1] = gray ? p[0] : static_cast<std::uint8_t>(200 - block * 23 % 180);
            p[2] = gray ? p[0] : static_cast<std::uint8_t>(block * 61 % 256);
        }
    }
    return b;
}

// Every pixel different.
Bitmap Numbered(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = b.row(y) + x * 3;
            p[0] = static_cast<std::uint8_t>(x * 9);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(x * 7 + y * 13);
        }
    }
    return b;
}

QImage ToQImage(const Bitmap& b) {
    QImage image(b.width(), b.height(), QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.row(y) + x * 3;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    }
    return image;
}

// --- the eight orientations, written out as the EXIF standard describes them ---------

Bitmap Mirrored(const Bitmap& in) {
    Bitmap out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x) std::copy_n(in.row(y) + (in.width() - 1 - x) * 3, 3, out.row(y) + x * 3);
    return out;
}

Bitmap Flipped(const Bitmap& in) {
    Bitmap out(in.width(), in.height());
    for (int y = 0; y < in.height(); ++y) std::copy_n(in.row(in.height() - 1 - y), in.rowBytes(), out.row(y));
    return out;
}

Bitmap Transposed(const Bitmap& in) {
    Bitmap out(in.height(), in.width());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) std::copy_n(in.row(x) + y * 3, 3, out.row(y) + x * 3);
    return out;
}

Bitmap TurnedRight(const Bitmap& in) { return Mirrored(Transposed(in)); }
Bitmap TurnedLeft(const Bitmap& in) { return Transposed(Mirrored(in)); }

// What a viewer shows of a picture stored as `stored` with orientation `value`.
Bitmap AsShown(const Bitmap& stored, int value) {
    switch (value) {
    case 2: return Mirrored(stored);
    case 3: return Flipped(Mirrored(stored));
    case 4: return Flipped(stored);
    case 5: return Transposed(stored);
    case 6: return TurnedRight(stored);
    case 7: return Flipped(Mirrored(Transposed(stored)));
    case 8: return TurnedLeft(stored);
    default: return stored;
    }
}

// How a camera stores `upright` when it writes orientation `value`.
Bitmap StoredFor(const Bitmap& upright, int value) {
    if (value == 6) return TurnedLeft(upright);
    if (value == 8) return TurnedRight(upright);
    return AsShown(upright, value);  // the others undo themselves
}

// --- file bytes --------------------------------------------------------------------------

void Put16(Bytes& b, unsigned v, bool big) {
    if (big) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    } else {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
}

void Put32(Bytes& b, std::uint32_t v, bool big) {
    Put16(b, big ? v >> 16 : v & 0xFFFF, big);
    Put16(b, big ? v & 0xFFFF : v >> 16, big);
}

// A TIFF-structured EXIF block whose first directory holds a few tags, the
// orientation among them.
Bytes ExifBlock(int orientation, bool bigEndian) {
    Bytes b = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    Put16(b, 42, bigEndian);
    Put32(b, 8, bigEndian);
    Put16(b, 3, bigEndian);
    const auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
        Put16(b, tag, bigEndian);
        Put16(b, type, bigEndian);
        Put32(b, count, bigEndian);
        if (type == 3) {
            Put16(b, value, bigEndian);
            Put16(b, 0, bigEndian);
        } else {
            Put32(b, value, bigEndian);
        }
    };
    entry(0x010F, 2, 4, 0);  // make, "Cam" at offset 0 (unused)
    entry(0x0112, 3, 1, static_cast<std::uint32_t>(orientation));
    entry(0x011A, 5, 1, 0);
    Put32(b, 0, bigEndian);
    return b;
}

// Inserts a segment with `payload` right after the JPEG's SOI marker.
Bytes WithJpegSegment(const Bytes& jpeg, std::uint8_t marker, const Bytes& payload) {
    Bytes segment = {0xFF, marker};
    Put16(segment, static_cast<unsigned>(payload.size() + 2), true);
    segment.insert(segment.end(), payload.begin(), payload.end());
    Bytes out = jpeg;
    out.insert(out.begin() + 2, segment.begin(), segment.end());
    return out;
}

Bytes WithJpegExif(const Bytes& jpeg, int orientation, bool bigEndian = true) {
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes block = ExifBlock(orientation, bigEndian);
    payload.insert(payload.end(), block.begin(), block.end());
    return WithJpegSegment(jpeg, 0xE1, payload);
}

// The profile in APP2 chunks of at most `chunk` bytes.
Bytes WithJpegIcc(const Bytes& jpeg, const Bytes& profile, std::size_t chunk = 60000) {
    const std::size_t count = std::max<std::size_t>(1, (profile.size() + chunk - 1) / chunk);
    Bytes out = jpeg;
    for (std::size_t i = count; i-- > 0;) {
        Bytes payload = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
        payload.push_back(static_cast<std::uint8_t>(i + 1));
        payload.push_back(static_cast<std::uint8_t>(count));
        const std::size_t from = i * chunk;
        const std::size_t to = std::min(profile.size(), from + chunk);
        payload.insert(payload.end(), profile.begin() + static_cast<std::ptrdiff_t>(from),
                       profile.begin() + static_cast<std::ptrdiff_t>(to));
        out = WithJpegSegment(out, 0xE2, payload);
    }
    return out;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Inserts a chunk right after the PNG's IHDR.
Bytes WithPngChunk(const Bytes& png, const char* type, const Bytes& data) {
    Bytes chunk;
    Put32(chunk, static_cast<std::uint32_t>(data.size()), true);
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    Put32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4), true);
    Bytes out = png;
    out.insert(out.begin() + 33, chunk.begin(), chunk.end());
    return out;
}

Bytes Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return Bytes(data.begin(), data.end());
}

// A lossless WebP in the extended layout with an EXIF chunk after the image.
Bytes WebpWithExif(const QImage& image, int orientation) {
    const Bytes simple = Encoded(image, "webp", 100);
    // RIFF size WEBP, then the one image chunk.
    const Bytes imageChunk(simple.begin() + 12, simple.end());
    Bytes body = {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    Put32(body, 10, false);
    body.push_back(0x08);  // EXIF present
    body.insert(body.end(), {0, 0, 0});
    const auto put24 = [&](int v) {
        body.push_back(static_cast<std::uint8_t>(v));
        body.push_back(static_cast<std::uint8_t>(v >> 8));
        body.push_back(static_cast<std::uint8_t>(v >> 16));
    };
    put24(image.width() - 1);
    put24(image.height() - 1);
    body.insert(body.end(), imageChunk.begin(), imageChunk.end());
    const Bytes exif = ExifBlock(orientation, false);
    body.insert(body.end(), {'E', 'X', 'I', 'F'});
    Put32(body, static_cast<std::uint32_t>(exif.size()), false);
    body.insert(body.end(), exif.begin(), exif.end());
    if (exif.size() % 2) body.push_back(0);
    Bytes out = {'R', 'I', 'F', 'F'};
    Put32(out, static_cast<std::uint32_t>(body.size()), false);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// --- colour profiles made with Little CMS ------------------------------------------------

Bytes Saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// ProPhoto / ROMM RGB: D50 white, wide primaries, gamma 1.8.
cmsHPROFILE OpenRomm() {
    const cmsCIExyY white = {0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

Bytes RommProfile() { return Saved(OpenRomm()); }
Bytes SrgbProfile() { return Saved(cmsCreate_sRGBProfile()); }

// What Little CMS makes of one ROMM colour in sRGB, B,G,R.
std::array<std::uint8_t, 3> RommToSrgb(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    cmsHPROFILE romm = OpenRomm();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(romm, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    const std::uint8_t in[3] = {b, g, r};
    std::array<std::uint8_t, 3> out{};
    cmsDoTransform(t, in, out.data(), 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(romm);
    cmsCloseProfile(srgb);
    return out;
}

// --- loading -----------------------------------------------------------------------------

PictureResult LoadBytes(const std::string& name, const Bytes& bytes, int quarterTurns = 0) {
    const TempFolder folder;
    return LoadPictureFile(folder.write(name, bytes), quarterTurns);
}

PictureResult LoadBytesFitted(const std::string& name, const Bytes& bytes, const DeviceInfo& screen,
                              int quarterTurns = 0) {
    const TempFolder folder;
    return LoadFittedPicture(folder.write(name, bytes), screen, quarterTurns);
}

const std::vector<DeviceInfo> kScreens = {Screen(300, 400), Screen(10, 40), Screen(12, 7), Screen(5, 3)};

// --- orientation ---------------------------------------------------------------------------

struct OrientedFormat {
    std::string name;
    std::string fileName;
    std::function<Bytes(const Bitmap& stored, int orientation)> make;
    bool gray = false;
};

void PrintTo(const OrientedFormat& f, std::ostream* out) { *out << f.name; }

Bytes GrayJpeg(const Bitmap& b) { return testing::JpegFromPixels(b, JpegColour::gray, 100); }

std::vector<OrientedFormat> OrientedFormats() {
    return {
        {"JpegBigEndianExif", "a.jpg", [](const Bitmap& b, int o) { return WithJpegExif(GrayJpeg(b), o, true); }, true},
        {"JpegLittleEndianExif", "a.jpg", [](const Bitmap& b, int o) { return WithJpegExif(GrayJpeg(b), o, false); },
         true},
        {"PngExifChunk", "a.png",
         [](const Bitmap& b, int o) { return WithPngChunk(Encoded(ToQImage(b), "png"), "eXIf", ExifBlock(o, true)); }},
        {"WebpExifChunk", "a.webp", [](const Bitmap& b, int o) { return WebpWithExif(ToQImage(b), o); }},
    };
}

class OrientationTest : public ::testing::TestWithParam<OrientedFormat> {};

TEST_P(OrientationTest, EveryExifOrientationGivesTheUprightPicture) {
    const OrientedFormat& format = GetParam();
    const Bitmap upright = Blocks(24, 16, format.gray);
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        const Bytes file = format.make(StoredFor(upright, value), value);
        const PictureResult whole = LoadBytes(format.fileName, file);
        ASSERT_TRUE(whole.ok()) << whole.error;
        EXPECT_TRUE(whole.bitmap == upright);
        for (const DeviceInfo& screen : kScreens) {
            const PictureResult fitted = LoadBytesFitted(format.fileName, file, screen);
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == FitPicture(upright, screen)) << screen.width << "x" << screen.height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OrientationTest, ::testing::ValuesIn(OrientedFormats()),
                         [](const auto& testCase) { return testCase.param.name; });

// A photo with chroma subsampling: the turned load is the plain decode turned.
TEST(OrientationTest, ColourJpegTurnsLikeItsPlainDecode) {
    const Bytes plain = testing::MakeJpeg(JpegOptions{.width = 53, .height = 37});
    const Bitmap decoded = testing::ReferenceJpegDecode(plain);
    for (int value = 1; value <= 8; ++value) {
        SCOPED_TRACE(value);
        const Bytes file = WithJpegExif(plain, value);
        const PictureResult whole = LoadBytes("a.jpg", file);
        ASSERT_TRUE(whole.ok()) << whole.error;
        EXPECT_TRUE(whole.bitmap == AsShown(decoded, value));
        for (const DeviceInfo& screen : kScreens) {
            const PictureResult fitted = LoadBytesFitted("a.jpg", file, screen);
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == FitPicture(AsShown(decoded, value), screen));
        }
    }
}

TEST(OrientationTest, TiffOrientationComesFromQt) {
    const QString path = QString::fromStdString((kFixtures / "orientation6-magick.tif").string());
    QImage stored(path);
    ASSERT_FALSE(stored.isNull());
    const PictureResult whole = LoadPictureFile(kFixtures / "orientation6-magick.tif");
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_TRUE(whole.bitmap == TurnedRight(OnWhite(stored)));
}

// The user's quarter turns come after the file's own orientation.
TEST(OrientationTest, QuarterTurnsFollowTheFileOrientation) {
    const Bitmap upright = Blocks(24, 16, true);
    const Bytes jpeg = WithJpegExif(GrayJpeg(StoredFor(upright, 6)), 6);
    const Bytes png = Encoded(ToQImage(upright), "png");
    const Bytes bmp = testing::MakeBmp({.width = 9, .height = 5}).bytes;
    const Bitmap bmpPixels = testing::MakeBmp({.width = 9, .height = 5}).expected;
    Bitmap expected = upright;
    Bitmap expectedBmp = bmpPixels;
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        for (const auto& [name, bytes, want] : std::vector<std::tuple<std::string, Bytes, Bitmap>>{
                 {"a.jpg", jpeg, expected}, {"a.png", png, expected}, {"a.bmp", bmp, expectedBmp}}) {
            const PictureResult whole = LoadBytes(name, bytes, turns);
            ASSERT_TRUE(whole.ok()) << whole.error;
            EXPECT_TRUE(whole.bitmap == want) << name;
            const PictureResult fitted = LoadBytesFitted(name, bytes, Screen(7, 30), turns);
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == FitPicture(want, Screen(7, 30))) << name;
        }
        EXPECT_TRUE(LoadBytes("a.jpg", jpeg, -turns).bitmap == LoadBytes("a.jpg", jpeg, 4 - turns).bitmap);
        expected = TurnedRight(expected);
        expectedBmp = TurnedRight(expectedBmp);
    }
}

TEST(OrientationTest, DamagedExifLeavesThePictureAsStored) {
    const Bitmap stored = Blocks(16, 8, true);
    const Bytes jpeg = GrayJpeg(stored);
    Bytes badOffset = ExifBlock(6, true);
    badOffset[7] = 200;  // directory past the end
    Bytes badType = ExifBlock(6, true);
    badType[8 + 2 + 12 + 3] = 4;  // orientation as LONG
    for (const Bytes& block : {badOffset, badType, Bytes{'M', 'M', 0, 42}, Bytes{}}) {
        Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
        payload.insert(payload.end(), block.begin(), block.end());
        const PictureResult result = LoadBytes("a.jpg", WithJpegSegment(jpeg, 0xE1, payload));
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.bitmap == stored);
    }
    // Orientation 9 does not exist.
    EXPECT_TRUE(LoadBytes("a.jpg", WithJpegExif(jpeg, 9)).bitmap == stored);
}

// --- transparency ------------------------------------------------------------------------------

QImage WithAlpha(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = x == 0 ? 0 : x == 1 ? 255 : (x * 40 + y * 17) % 256;
            image.setPixel(x, y, qRgba(x * 30 % 256, y * 50 % 256, 200 - x * 10, alpha));
        }
    }
    return image;
}

TEST(TransparencyTest, AlphaIsPutOnWhitePaper) {
    const QImage argb = WithAlpha(9, 6);
    QImage indexed(4, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 10, 10, 255), qRgba(10, 10, 200, 128)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
    struct Case {
        std::string name;
        Bytes bytes;
        Bitmap expected;
    };
    const std::vector<Case> cases = {
        {"a.png", Encoded(argb, "png"), OnWhite(argb)},
        {"palette.png", Encoded(indexed, "png"), OnWhite(indexed)},
        {"a.webp", Encoded(argb, "webp", 100), OnWhite(argb)},
        {"a.tif", Encoded(argb, "tiff"), OnWhite(argb)},
        {"a.gif", testing::ReadAll(kFixtures / "transparent-magick.gif"),
         OnWhite(QImage(QString::fromStdString((kFixtures / "transparent-magick.gif").string())))},
    };
    for (const Case& c : cases) {
        const PictureResult whole = LoadBytes(c.name, c.bytes);
        ASSERT_TRUE(whole.ok()) << c.name << ": " << whole.error;
        EXPECT_TRUE(whole.bitmap == c.expected) << c.name;
        // A fully transparent pixel is paper white.
        const PictureResult fitted = LoadBytesFitted(c.name, c.bytes, Screen(3, 10));
        ASSERT_TRUE(fitted.ok()) << fitted.error;
        EXPECT_TRUE(fitted.bitmap == FitPicture(c.expected, Screen(3, 10))) << c.name;
    }
    const PictureResult png = LoadBytes("a.png", Encoded(argb, "png"));
    EXPECT_EQ(png.bitmap.row(0)[0], 255);
    EXPECT_EQ(png.bitmap.row(0)[1], 255);
    EXPECT_EQ(png.bitmap.row(0)[2], 255);
}

TEST(TransparencyTest, BmpWithAnAlphaMaskIsPutOnWhite) {
    const testing::TestFile file = testing::MakeBmp({.width = 11, .height = 7, .kind = testing::BmpKind::v5Alpha});
    const PictureResult whole = LoadBytes("a.bmp", file.bytes);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_TRUE(whole.bitmap == file.expected);
    // Same pixels from Qt's own reading, for a second opinion.
    QImage qt;
    ASSERT_TRUE(qt.loadFromData(file.bytes.data(), static_cast<int>(file.bytes.size()), "bmp"));
    EXPECT_TRUE(whole.bitmap == OnWhite(qt));
}

TEST(TransparencyTest, BmpWhoseAlphaIsAllZeroIsOpaque) {
    const testing::TestFile file = testing::MakeBmp({.width = 11, .height = 7, .kind = testing::BmpKind::v5ZeroAlpha});
    const PictureResult whole = LoadBytes("a.bmp", file.bytes);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_TRUE(whole.bitmap == file.expected);
    const testing::TestFile plain = testing::MakeBmp({.width = 11, .height = 7, .bits = 32});
    EXPECT_TRUE(file.expected == plain.expected);
}

// --- formats by content ------------------------------------------------------------------------

// The names every kind is tried under: each real ending, a foreign one, none.
const std::vector<std::string> kAnyNames = {"a.bmp", "a.png", "a.jpg", "a.txt", "picture"};

const std::string kNotPicture =
    "это не картинка. Открываются BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG и другие картинки";
const std::string kCut = "файл обрывается раньше конца картинки";
const std::string kDamaged = "данные картинки повреждены";

struct RealKind {
    std::string ending;  // the right one
    Bytes bytes;
    Bitmap expected;
    std::string cutReason;  // for the first half of the file
};

std::vector<RealKind> RealKinds() {
    const Bitmap pixels = Numbered(13, 9);
    const QImage image = ToQImage(pixels);
    const Bytes jpeg = testing::MakeJpeg({});
    const testing::TestFile bmp = testing::MakeBmp({});
    const auto gifPath = kFixtures / "two-frames-magick.gif";
    return {
        {"jpg", jpeg, testing::ReferenceJpegDecode(jpeg), kCut},
        {"png", Encoded(image, "png"), pixels, kDamaged},
        {"bmp", bmp.bytes, bmp.expected, kCut},
        {"gif", testing::ReadAll(gifPath), OnWhite(QImage(QString::fromStdString(gifPath.string()))), kDamaged},
        {"webp", Encoded(image, "webp", 100), pixels, kDamaged},
        {"tif", Encoded(image, "tiff"), pixels, kDamaged},
        {"ppm", Encoded(image, "ppm"), pixels, kDamaged},
    };
}

// The reason after the file's name, or "" for a picture.
std::string ReasonOf(const PictureResult& result) {
    const std::size_t at = result.error.find("»: ");
    return at == std::string::npos ? result.error : result.error.substr(at + std::strlen("»: "));
}

TEST(FormatsTest, EveryKindOpensUnderAnyNameWithThePixelsOfItsRightName) {
    for (const RealKind& kind : RealKinds()) {
        const std::string rightName = "a." + kind.ending;
        const PictureResult right = LoadBytes(rightName, kind.bytes);
        ASSERT_TRUE(right.ok()) << right.error;
        ASSERT_TRUE(right.bitmap == kind.expected) << rightName;
        const PictureResult rightFitted = LoadBytesFitted(rightName, kind.bytes, Screen(5, 3));
        ASSERT_TRUE(rightFitted.ok()) << rightFitted.error;
        for (const std::string& name : kAnyNames) {
            SCOPED_TRACE(kind.ending + " named " + name);
            const PictureResult whole = LoadBytes(name, kind.bytes);
            ASSERT_TRUE(whole.ok()) << whole.error;
            EXPECT_TRUE(whole.bitmap == right.bitmap);
            const PictureResult fitted = LoadBytesFitted(name, kind.bytes, Screen(5, 3));
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap == rightFitted.bitmap);
        }
    }
}

TEST(FormatsTest, WhatIsNoPictureOrIsDamagedGetsTheReasonOfWhatItIs) {
    const std::string text = "Hello, this is a shopping list.\nMilk\nBread\n";
    struct Case {
        std::string what;
        Bytes bytes;
        std::string reason;  // under every name
        std::string rightName = {};
        std::string reasonUnderRightName = {};
    };
    std::vector<Case> cases = {
        {"text", Bytes(text.begin(), text.end()), kNotPicture},
        {"empty", Bytes{}, "файл пуст"},
        // Cut inside the signature: only the name tells it from no picture.
        {"PNG start", Bytes{0x89, 'P', 'N'}, kNotPicture, "a.png", kCut},
        {"JPEG start", Bytes{0xFF}, kNotPicture, "a.jpg", kCut},
        {"BMP start", Bytes{'B'}, kNotPicture, "a.bmp", kCut},
    };
    for (const RealKind& kind : RealKinds()) {
        const Bytes half(kind.bytes.begin(), kind.bytes.begin() + static_cast<std::ptrdiff_t>(kind.bytes.size() / 2));
        cases.push_back({"half a " + kind.ending, half, kind.cutReason});
    }
    for (const Case& c : cases) {
        for (const std::string& name : kAnyNames) {
            SCOPED_TRACE(c.what + " named " + name);
            const std::string& reason = name == c.rightName ? c.reasonUnderRightName : c.reason;
            const PictureResult whole = LoadBytes(name, c.bytes);
            EXPECT_EQ(ReasonOf(whole), reason);
            EXPECT_TRUE(whole.bitmap.empty());
            EXPECT_EQ(ReasonOf(LoadBytesFitted(name, c.bytes, Screen(5, 3))), reason);
        }
    }
}

// A kind known by its signature whose Qt reader is missing is named, not
// called no picture.
TEST(FormatsTest, AKindWithoutItsQtReaderIsNamed) {
    const TempFolder folder;
    std::string why;
    const loading::FileHandle file =
        loading::OpenPictureFile(folder.write("a.png", Encoded(ToQImage(Numbered(3, 2)), "png")), why);
    ASSERT_TRUE(file) << why;
    loading::QtPicture picture;
    EXPECT_EQ(loading::ReadQtPicture(file.get(), "nosuch", picture),
              "картинки NOSUCH не открываются: в Qt нет модуля для них");
}

TEST(FormatsTest, AnimationGivesItsFirstFrame) {
    const PictureResult result = LoadPictureFile(kFixtures / "two-frames-magick.gif");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.bitmap.width(), 4);
    for (int y = 0; y < result.bitmap.height(); ++y)
        for (int x = 0; x < result.bitmap.width(); ++x) {
            const std::uint8_t* p = result.bitmap.row(y) + x * 3;
            EXPECT_EQ(p[2], 255);  // the first frame is red, the second blue
            EXPECT_EQ(p[0], 0);
        }
}

Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // A 1 × 1 picture whose header claims more.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(Qt::red);
    Bytes png = Encoded(one, "png");
    png[16] = static_cast<std::uint8_t>(width >> 24);
    png[17] = static_cast<std::uint8_t>(width >> 16);
    png[18] = static_cast<std::uint8_t>(width >> 8);
    png[19] = static_cast<std::uint8_t>(width);
    png[20] = static_cast<std::uint8_t>(height >> 24);
    png[21] = static_cast<std::uint8_t>(height >> 16);
    png[22] = static_cast<std::uint8_t>(height >> 8);
    png[23] = static_cast<std::uint8_t>(height);
    const std::uint32_t crc = Crc32(png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(FormatsTest, WhatCannotBeReadIsRefusedWithAReason) {
    Bytes cutPng = Encoded(ToQImage(Numbered(40, 30)), "png");
    cutPng.resize(cutPng.size() / 2);
    struct Case {
        std::string name;
        Bytes bytes;
        std::string reason;
    };
    const std::vector<Case> cases = {
        // The header's size is refused before a single pixel is decoded.
        {"bomb.png", PngHeaderOnly(100000, 100000),
         "картинка слишком велика: 100000 × 100000 точек (наибольшая — 357 млн точек, например 21 800 × 16 400)"},
        // Past what libpng takes at all.
        {"bomb.png", PngHeaderOnly(0x7FFFFFFF, 3), "данные картинки повреждены"},
        // Allowed by size, but with one pixel's data: refused, not waited for.
        {"short.png", PngHeaderOnly(15000, 15000), "данные картинки повреждены"},
        {"cut.png", cutPng, "данные картинки повреждены"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureResult result = LoadBytes(c.name, c.bytes);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("»: " + c.reason), std::string::npos) << result.error;
        EXPECT_TRUE(result.bitmap.empty());
        const PictureResult fitted = LoadBytesFitted(c.name, c.bytes, Screen(300, 400));
        EXPECT_FALSE(fitted.ok());
    }
}

TEST(FormatsTest, EveryReadableEndingIsListedBmpAndJpgFirst) {
    const std::vector<std::string> endings = ReadablePictureEndings();
    ASSERT_GE(endings.size(), 6u);
    EXPECT_EQ(endings[0], "bmp");
    EXPECT_EQ(endings[1], "jpg");
    for (const char* wanted :
         {"jpeg", "png", "gif", "webp", "tif", "tiff", "heic", "heif", "avif", "jxl", "svg", "svgz"}) {
        EXPECT_NE(std::find(endings.begin(), endings.end(), wanted), endings.end()) << wanted;
    }
    EXPECT_EQ(std::count(endings.begin(), endings.end(), "jpg"), 1);
}

// --- colour profiles --------------------------------------------------------------------------

Bytes MidGrayJpeg() {
    Bitmap gray(16, 16);
    std::fill(gray.data(), gray.data() + gray.rowBytes() * 16, std::uint8_t{128});
    return testing::JpegFromPixels(gray, JpegColour::ycc444, 100);
}

TEST(ColourTest, RommTaggedMidGrayLandsWhereLittleCmsPutsIt) {
    const std::array<std::uint8_t, 3> reference = RommToSrgb(128, 128, 128);
    // ROMM's gamma 1.8 against sRGB's curve: about 146.
    EXPECT_NEAR(reference[0], 146, 3);
    const Bytes plain = MidGrayJpeg();
    ASSERT_TRUE(LoadBytes("a.jpg", plain).bitmap.row(0)[0] == 128);
    QImage gray(16, 16, QImage::Format_RGB32);
    gray.fill(qRgb(128, 128, 128));
    gray.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(RommProfile().data()), static_cast<qsizetype>(RommProfile().size()))));
    ASSERT_TRUE(gray.colorSpace().isValid());
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, Bytes>>{{"a.jpg", WithJpegIcc(plain, RommProfile())},
                                                    {"chunked.jpg", WithJpegIcc(plain, RommProfile(), 100)},
                                                    {"a.png", Encoded(gray, "png")}}) {
        SCOPED_TRACE(name);
        for (const PictureResult& result : {LoadBytes(name, bytes), LoadBytesFitted(name, bytes, Screen(5, 5))}) {
            ASSERT_TRUE(result.ok()) << result.error;
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(result.bitmap.row(2)[3 + c], reference[c], 2);
        }
    }
}

TEST(ColourTest, SrgbTaggedUntaggedAndDamagedProfilesGiveTheSamePixels) {
    const Bytes plain = testing::MakeJpeg({.width = 40, .height = 30});
    const Bitmap untagged = LoadBytes("a.jpg", plain).bitmap;
    ASSERT_FALSE(untagged.empty());
    Bytes cutProfile = RommProfile();
    cutProfile.resize(cutProfile.size() / 2);
    Bytes wrongSize = RommProfile();
    wrongSize[3] = 0x10;  // claims more than is there
    Bytes unknownSpace = RommProfile();
    const std::uint8_t noSpace[4] = {0xC9, 0x02, 'A', 'Y'};  // no colour space has this signature
    std::copy(std::begin(noSpace), std::end(noSpace), unknownSpace.begin() + 16);
    for (const Bytes& profile : {SrgbProfile(), cutProfile, wrongSize, unknownSpace, Bytes(200, 0x41), Bytes{}}) {
        const PictureResult result = LoadBytes("a.jpg", WithJpegIcc(plain, profile));
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.bitmap == untagged);
    }
    const QImage image = ToQImage(Numbered(13, 9));
    QImage tagged = image;
    tagged.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const PictureResult png = LoadBytes("a.png", Encoded(tagged, "png"));
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_TRUE(png.bitmap == Numbered(13, 9));
    // A bare gamma is no profile: 1/2.2 is what viewers take for sRGB.
    Bytes gamma;
    Put32(gamma, 45455, true);
    const PictureResult gammaOnly = LoadBytes("a.png", WithPngChunk(Encoded(image, "png"), "gAMA", gamma));
    ASSERT_TRUE(gammaOnly.ok()) << gammaOnly.error;
    EXPECT_TRUE(gammaOnly.bitmap == Numbered(13, 9));
}

TEST(ColourTest, GrayProfileOnGrayJpeg) {
    // Linear gray: mid-gray 128 is brighter in sRGB.
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Bytes profile = Saved(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    Bitmap gray(8, 8);
    std::fill(gray.data(), gray.data() + gray.rowBytes() * 8, std::uint8_t{128});
    const Bytes jpeg = testing::JpegFromPixels(gray, JpegColour::gray, 100);
    const PictureResult result = LoadBytes("a.jpg", WithJpegIcc(jpeg, profile));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_NEAR(result.bitmap.row(0)[0], 188, 3);
    EXPECT_EQ(result.bitmap.row(0)[0], result.bitmap.row(0)[2]);
    // A colour profile does not fit gray pixels: ignored.
    EXPECT_EQ(LoadBytes("a.jpg", WithJpegIcc(jpeg, RommProfile())).bitmap.row(0)[0], 128);
}

// A smooth fit averages colours, so a profile is applied before it, upright
// or turned, streamed or not: the fitted load gives what fitting the whole
// converted picture gives (reductions below 2.3×, where libjpeg decodes at
// full size). A per-pixel conversion after the average would differ.
TEST(ColourTest, SmoothFitAveragesColoursAlreadyInSrgb) {
    const TempFolder folder;
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    const Bytes grayProfile = Saved(cmsCreateGrayProfile(cmsD50_xyY(), linear));
    cmsFreeToneCurve(linear);
    const std::pair<Bytes, Bytes> cases[] = {
        {testing::MakeJpeg({.width = 61, .height = 45}), RommProfile()},
        {testing::MakeJpeg({.width = 61, .height = 45, .colour = JpegColour::gray}), grayProfile},
    };
    for (const auto& [jpeg, profile] : cases) {
        const auto path = folder.write("profiled.jpg", WithJpegIcc(jpeg, profile));
        for (const int turns : {0, 1}) {
            const PictureResult whole = LoadPictureFile(path, turns);
            ASSERT_TRUE(whole.ok()) << whole.error;
            for (const FitMode mode : {FitMode::width, FitMode::whole, FitMode::fill}) {
                const FitOptions options{ScaleMethod::smooth, mode};
                const DeviceInfo screen = Screen(40, 30);
                const PictureResult fitted = LoadFittedPicture(path, screen, options, turns);
                ASSERT_TRUE(fitted.ok()) << fitted.error;
                EXPECT_TRUE(fitted.bitmap == FitPicture(whole.bitmap, screen, options))
                    << "turns " << turns << " mode " << static_cast<int>(mode);
            }
        }
    }
}

// --- pictures handed over in memory (clipboard, dragged data) -----------------------------

TEST(InMemoryTest, APictureInMemoryGivesWhatItsFileGives) {
    QImage romm(16, 16, QImage::Format_RGB32);
    romm.fill(qRgb(128, 90, 200));
    romm.setColorSpace(QColorSpace::fromIccProfile(
        QByteArray(reinterpret_cast<const char*>(RommProfile().data()), static_cast<qsizetype>(RommProfile().size()))));
    QImage indexed(4, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgba(200, 10, 10, 255), qRgba(10, 10, 200, 128)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
    Bytes gamma;
    Put32(gamma, 45455, true);
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"plain.png", Encoded(ToQImage(Numbered(13, 9)), "png")},
        {"alpha.png", Encoded(WithAlpha(9, 6), "png")},
        {"palette.png", Encoded(indexed, "png")},
        {"romm.png", Encoded(romm, "png")},
        {"gamma.png", WithPngChunk(Encoded(ToQImage(Numbered(13, 9)), "png"), "gAMA", gamma)},
        {"photo.jpg", testing::MakeJpeg({.width = 40, .height = 30})},
        {"a.bmp", testing::MakeBmp({.width = 11, .height = 7, .kind = testing::BmpKind::v5Alpha}).bytes},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const PictureResult file = LoadBytes(name, bytes);
        ASSERT_TRUE(file.ok()) << file.error;
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes.data(), static_cast<int>(bytes.size())));
        const PictureResult memory = PictureFromImage(image);
        ASSERT_TRUE(memory.ok()) << memory.error;
        if (name == "photo.jpg") {
            // Qt's JPEG decoder is not libjpeg's plain decode; close is enough.
            ASSERT_EQ(memory.bitmap.width(), file.bitmap.width());
            ASSERT_EQ(memory.bitmap.height(), file.bitmap.height());
            int worst = 0;
            for (int y = 0; y < file.bitmap.height(); ++y)
                for (std::size_t i = 0; i < file.bitmap.rowBytes(); ++i)
                    worst = std::max(worst, std::abs(memory.bitmap.row(y)[i] - file.bitmap.row(y)[i]));
            EXPECT_LE(worst, 2);
        } else {
            EXPECT_TRUE(memory.bitmap == file.bitmap);
        }
    }
    // The profile was applied, not passed over.
    QImage untagged = romm;
    untagged.setColorSpace(QColorSpace());
    EXPECT_FALSE(PictureFromImage(romm).bitmap == PictureFromImage(untagged).bitmap);
}

TEST(InMemoryTest, EmptyAndHugePicturesAreRefusedWithAReason) {
    const PictureResult empty = PictureFromImage(QImage());
    EXPECT_FALSE(empty.ok());
    EXPECT_TRUE(empty.bitmap.empty());
    EXPECT_EQ(empty.error, "в картинке нет ни одной точки (0 × 0)");
    // One bit a pixel keeps the test's own picture small: 45 MB for 358 million pixels.
    const QImage huge(20000, 17900, QImage::Format_Mono);
    ASSERT_FALSE(huge.isNull());
    const PictureResult refused = PictureFromImage(huge);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.bitmap.empty());
    EXPECT_NE(refused.error.find("картинка слишком велика: 20000 × 17900 точек"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace tavolet
