// HEIC, AVIF and JPEG XL as phones and cameras write them: each made at test
// time by the encoder Debian ships (heif-enc, avifenc, cjxl) from a PNG, or
// by libjxl's own encoder where a file needs what cjxl cannot set. Each
// opens as the PNG it came from within its codec's error, upright, on white,
// and HDR in a sensible tone.

#include "TestPictures.h"
#include "imaging/Fit.h"
#include "imaging/Orientation.h"
#include "imaging/loading/PictureLoader.h"
#include "support/PictureQuality.h"
#include "support/TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <jxl/encode.h>
#include <libheif/heif.h>

namespace tavolet {
namespace {

using testing::Bytes;
using testing::Screen;
using testsupport::TempFolder;

// --- making the files ----------------------------------------------------------------

// Runs a Debian encoder; fails the test with its output when it fails.
void Encode(const std::string& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
    ASSERT_FALSE(found.isEmpty()) << program << " is missing: install libheif-examples, libavif-bin and libjxl-tools";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    ASSERT_TRUE(process.waitForFinished(120000)) << program;
    ASSERT_EQ(process.exitCode(), 0) << program << " " << arguments.join(' ').toStdString() << "\n"
                                     << process.readAll().toStdString();
}

QString Arg(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QImage ToQImage(const Bitmap& b, const std::vector<std::uint8_t>* alpha = nullptr) {
    QImage image(b.width(), b.height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const std::uint8_t* p = b.row(y) + x * 3;
            const int a = alpha ? (*alpha)[static_cast<std::size_t>(y) * b.width() + x] : 255;
            image.setPixel(x, y, qRgba(p[2], p[1], p[0], a));
        }
    }
    return image;
}

// A HEIC written by libheif's own encoder, for what heif-enc cannot set: an
// nclx colour box (heif-enc leaves it out for macOS' sake) and the display
// orientation as irot and imir. `samples` are R,G,B, of `bits` bits.
void WriteHeic(const std::filesystem::path& path, int width, int height, const std::vector<std::uint16_t>& samples,
               int bits, int orientation, const heif_color_profile_nclx* nclx) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    ASSERT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code, heif_error_Ok);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB,
                      bits > 8 ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, bits);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width * 3; ++x) {
            const std::uint16_t v = samples[static_cast<std::size_t>(y) * width * 3 + x];
            if (bits > 8) {
                std::memcpy(plane + y * stride + x * 2, &v, 2);
            } else {
                plane[y * stride + x] = static_cast<std::uint8_t>(v);
            }
        }
    }
    if (nclx) heif_image_set_nclx_color_profile(image, nclx);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->macOS_compatibility_workaround_no_nclx_profile = 0;
    options->image_orientation = static_cast<heif_orientation>(orientation);
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code, heif_error_Ok);
    EXPECT_EQ(heif_context_write_to_file(context, path.string().c_str()).code, heif_error_Ok);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
}

std::vector<std::uint16_t> SamplesOf(const Bitmap& picture) {
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            for (int c = 2; c >= 0; --c) samples.push_back(picture.row(y)[x * 3 + c]);
    return samples;
}

// Odd sizes, so that 4:2:0 chroma ends in half a pixel.
constexpr int kWidth = 97;
constexpr int kHeight = 71;

// A smooth alpha: opaque on the left, transparent on the right, a hole.
std::vector<std::uint8_t> Alpha(int width, int height) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool hole = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < 100;
            alpha[static_cast<std::size_t>(y) * width + x] =
                hole ? std::uint8_t{0} : static_cast<std::uint8_t>(255 - x * 255 / width);
        }
    }
    return alpha;
}

struct Made {
    std::filesystem::path file;
    Bitmap expected;  // the PNG's pixels as shown
};

// --- comparing ------------------------------------------------------------------------

double Psnr(const Bitmap& a, const Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (std::size_t i = 0; i < a.rowBytes(); ++i) {
            const double d = a.row(y)[i] - b.row(y)[i];
            sum += d * d;
        }
    }
    const double mse = sum / (static_cast<double>(a.rowBytes()) * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct Codec {
    std::string name;
    std::string ending;
    std::string program;
    QStringList arguments;  // "IN" and "OUT" stand for the PNG and the file made
    double minPsnr;         // the codec's error at the quality it is asked for
    // HEIC and AVIF: libheif's own conversion to RGB (heif-convert) as a
    // second oracle, without the codec's error.
    bool libheif = false;
};

void PrintTo(const Codec& codec, std::ostream* out) { *out << codec.name; }

std::vector<Codec> Codecs() {
    return {
        // heif-enc codes 4:2:0 whatever it is asked, which the fine colour
        // texture of the test picture pays for.
        {"HeicLossy", "heic", "heif-enc", {"-q", "90", "-o", "OUT", "IN"}, 29, true},
        {"HeicLossless",
         "heic",
         "heif-enc",
         {"-L", "-p", "chroma=444", "--matrix_coefficients=0", "-o", "OUT", "IN"},
         50,
         true},
        {"AvifLossy", "avif", "avifenc", {"-s", "8", "--min", "4", "--max", "12", "IN", "OUT"}, 34, true},
        {"AvifLossless", "avif", "avifenc", {"-s", "8", "-l", "IN", "OUT"}, 60, true},
        {"JxlLossy", "jxl", "cjxl", {"IN", "OUT", "-d", "0.5"}, 36},
        {"JxlLossless", "jxl", "cjxl", {"IN", "OUT", "-d", "0"}, 99},
    };
}

class PhonePicturesTest : public ::testing::TestWithParam<Codec> {
protected:
    // The picture (with alpha when given), saved as PNG and encoded.
    Made Make(const Bitmap& picture, const std::vector<std::uint8_t>* alpha = nullptr) {
        const QImage image = ToQImage(picture, alpha);
        const auto png = folder_ / "source.png";
        EXPECT_TRUE(image.save(Arg(png), "PNG"));
        const auto out = folder_ / ("picture." + GetParam().ending);
        QStringList arguments = GetParam().arguments;
        for (QString& argument : arguments) {
            if (argument == QLatin1String("IN")) argument = Arg(png);
            if (argument == QLatin1String("OUT")) argument = Arg(out);
        }
        Encode(GetParam().program, arguments);
        return {out, testing::OnWhite(image)};
    }

    TempFolder folder_;
};

TEST_P(PhonePicturesTest, OpensAsThePngItCameFrom) {
    const Made made = Make(quality::PhotoLike(kWidth, kHeight));
    if (HasFatalFailure()) return;
    const PictureResult whole = LoadPictureFile(made.file);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_GE(Psnr(whole.bitmap, made.expected), GetParam().minPsnr);
    if (GetParam().libheif) {
        const auto converted = folder_ / "libheif.png";
        Encode("heif-convert", {Arg(made.file), Arg(converted)});
        QImage libheif;
        ASSERT_TRUE(libheif.load(Arg(converted)));
        EXPECT_GE(Psnr(whole.bitmap, testing::OnWhite(libheif)), 40);
    }
    // Fitted, turned or not, as the whole picture fitted.
    for (const FitOptions options : {FitOptions{}, FitOptions{ScaleMethod::smooth, FitMode::whole},
                                     FitOptions{ScaleMethod::nearest, FitMode::fill}}) {
        for (int turns = 0; turns < 4; ++turns) {
            const DeviceInfo screen = Screen(40, 60);
            const PictureResult fitted = LoadFittedPicture(made.file, screen, options, turns);
            ASSERT_TRUE(fitted.ok()) << fitted.error;
            EXPECT_TRUE(fitted.bitmap ==
                        FitPicture(Upright(whole.bitmap, TurnedClockwise(Orientation{}, turns)), screen, options))
                << "turns " << turns;
        }
    }
}

TEST_P(PhonePicturesTest, TransparencyIsOnWhitePaper) {
    const std::vector<std::uint8_t> alpha = Alpha(kWidth, kHeight);
    const Made made = Make(quality::PhotoLike(kWidth, kHeight), &alpha);
    if (HasFatalFailure()) return;
    const PictureResult whole = LoadPictureFile(made.file);
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_GE(Psnr(whole.bitmap, made.expected), GetParam().minPsnr - 2);
    // The hole is paper.
    const std::uint8_t* hole = whole.bitmap.row(kHeight / 2) + (kWidth / 2) * 3;
    for (int c = 0; c < 3; ++c) EXPECT_GE(hole[c], 250);
}

TEST_P(PhonePicturesTest, AnyNameOpensItsContent) {
    const Made made = Make(quality::PhotoLike(kWidth, kHeight));
    if (HasFatalFailure()) return;
    const Bytes bytes = testing::ReadAll(made.file);
    const PictureResult right = LoadPictureFile(made.file);
    ASSERT_TRUE(right.ok()) << right.error;
    for (const std::string name : {"photo.jpg", "photo.png", "picture"}) {
        const PictureResult renamed = LoadPictureFile(folder_.write(name, bytes));
        ASSERT_TRUE(renamed.ok()) << renamed.error;
        EXPECT_TRUE(renamed.bitmap == right.bitmap) << name;
    }
}

TEST_P(PhonePicturesTest, DamageIsRefusedWithAReason) {
    const Made made = Make(quality::PhotoLike(kWidth, kHeight));
    if (HasFatalFailure()) return;
    Bytes bytes = testing::ReadAll(made.file);
    Bytes half(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    Bytes scrambled = bytes;
    for (std::size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    for (const Bytes& damaged : {half, scrambled}) {
        const PictureResult result = LoadPictureFile(folder_.write("damaged." + GetParam().ending, damaged));
        if (result.ok()) continue;  // a codec may take flipped bits for other pixels
        EXPECT_TRUE(result.bitmap.empty());
        EXPECT_NE(result.error.find("»: "), std::string::npos) << result.error;
    }
    EXPECT_FALSE(LoadPictureFile(folder_.write("half." + GetParam().ending, half)).ok());
}

INSTANTIATE_TEST_SUITE_P(Codecs, PhonePicturesTest, ::testing::ValuesIn(Codecs()),
                         [](const auto& testCase) { return testCase.param.name; });

// --- orientation ------------------------------------------------------------------------

Bitmap Transposed(const Bitmap& in) {
    Bitmap out(in.height(), in.width());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) std::copy_n(in.row(x) + y * 3, 3, out.row(y) + x * 3);
    return out;
}

// AVIF (through libheif, as HEIC is) turned by irot and mirrored by imir.
TEST(PhoneOrientationTest, AvifIrotAndImirAreApplied) {
    const TempFolder folder;
    const Bitmap stored = quality::PhotoLike(kWidth, kHeight);
    const auto png = folder / "stored.png";
    ASSERT_TRUE(ToQImage(stored).save(Arg(png), "PNG"));
    const struct {
        QStringList option;
        Orientation orientation;  // how the stored picture lies against the upright one
    } cases[] = {
        {{"--irot", "1"}, OrientationFromExif(8)},  // 90° anticlockwise
        {{"--irot", "2"}, OrientationFromExif(3)}, {{"--irot", "3"}, OrientationFromExif(6)},
        {{"--imir", "0"}, OrientationFromExif(4)},  // top to bottom
        {{"--imir", "1"}, OrientationFromExif(2)},  // left to right
    };
    for (const auto& c : cases) {
        const auto avif = folder / "turned.avif";
        Encode("avifenc", QStringList{"-s", "8", "-l"} + c.option + QStringList{Arg(png), Arg(avif)});
        if (::testing::Test::HasFatalFailure()) return;
        const PictureResult loaded = LoadPictureFile(avif);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_TRUE(loaded.bitmap == Upright(stored, c.orientation)) << c.option.join(' ').toStdString();
    }
}

// HEIC with irot and imir as libheif writes them for each display
// orientation: the picture comes out turned that way, and no other way
// matches it nearly as well.
TEST(PhoneOrientationTest, HeicIrotAndImirAreApplied) {
    const TempFolder folder;
    const Bitmap stored = quality::PhotoLike(kWidth, kHeight);
    const auto heic = folder / "turned.heic";
    for (int value = 1; value <= 8; ++value) {
        WriteHeic(heic, kWidth, kHeight, SamplesOf(stored), 8, value, nullptr);
        const PictureResult loaded = LoadPictureFile(heic);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const double right = Psnr(loaded.bitmap, Upright(stored, OrientationFromExif(value)));
        EXPECT_GE(right, 27) << value;
        for (int other = 1; other <= 8; ++other) {
            if (other == value) continue;
            EXPECT_LT(Psnr(loaded.bitmap, Upright(stored, OrientationFromExif(other))), right - 10) << value;
        }
    }
}

// A JPEG XL codestream's orientation field, written by libjxl's encoder
// (cjxl has no option for it), for all eight.
Bytes JxlWithOrientation(const Bitmap& stored, int orientation) {
    JxlEncoder* encoder = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = static_cast<std::uint32_t>(stored.width());
    info.ysize = static_cast<std::uint32_t>(stored.height());
    info.bits_per_sample = 8;
    info.uses_original_profile = JXL_TRUE;
    info.orientation = static_cast<JxlOrientation>(orientation);
    JxlEncoderSetBasicInfo(encoder, &info);
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    JxlEncoderSetColorEncoding(encoder, &srgb);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder, nullptr);
    JxlEncoderSetFrameLossless(settings, JXL_TRUE);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            for (int c = 2; c >= 0; --c) rgb.push_back(stored.row(y)[x * 3 + c]);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlEncoderAddImageFrame(settings, &format, rgb.data(), rgb.size());
    JxlEncoderCloseInput(encoder);
    Bytes out(1 << 16);
    std::uint8_t* next = out.data();
    std::size_t room = out.size();
    while (JxlEncoderProcessOutput(encoder, &next, &room) == JXL_ENC_NEED_MORE_OUTPUT) {
        const std::size_t used = static_cast<std::size_t>(next - out.data());
        out.resize(out.size() * 2);
        next = out.data() + used;
        room = out.size() - used;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
    JxlEncoderDestroy(encoder);
    return out;
}

TEST(PhoneOrientationTest, JxlOrientationIsApplied) {
    const TempFolder folder;
    const Bitmap stored = quality::PhotoLike(kWidth, kHeight);
    for (int value = 1; value <= 8; ++value) {
        const PictureResult loaded = LoadPictureFile(folder.write("turned.jxl", JxlWithOrientation(stored, value)));
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        EXPECT_TRUE(loaded.bitmap == Upright(stored, OrientationFromExif(value))) << value;
        // The user's turn comes after the file's own.
        const PictureResult turned = LoadPictureFile(folder / "turned.jxl", 1);
        EXPECT_TRUE(turned.bitmap == Upright(stored, TurnedClockwise(OrientationFromExif(value), 1))) << value;
    }
    EXPECT_FALSE(Transposed(stored) == stored);
}

// --- several pictures in one file ----------------------------------------------------------

// A burst of two, with thumbnails: the primary picture opens, the first.
TEST(PhoneBurstTest, ThePrimaryPictureOpens) {
    const TempFolder folder;
    const Bitmap first = quality::PhotoLike(kWidth, kHeight);
    Bitmap second(kWidth, kHeight);
    std::fill(second.data(), second.data() + second.rowBytes() * kHeight, std::uint8_t{20});
    const auto a = folder / "a.png";
    const auto b = folder / "b.png";
    ASSERT_TRUE(ToQImage(first).save(Arg(a), "PNG"));
    ASSERT_TRUE(ToQImage(second).save(Arg(b), "PNG"));
    const auto heic = folder / "burst.heic";
    Encode("heif-enc", {"-q", "90", "-t", "32", "-o", Arg(heic), Arg(a), Arg(b)});
    if (HasFatalFailure()) return;
    const PictureResult loaded = LoadPictureFile(heic);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.bitmap.width(), kWidth);
    EXPECT_GE(Psnr(loaded.bitmap, first), 29);
}

// --- more than 8 bits -------------------------------------------------------------------------

// A gray ramp in 16 bits, as a PNG.
std::filesystem::path SixteenBitRamp(const TempFolder& folder, const std::function<std::uint16_t(double)>& level) {
    QImage ramp(256, 16, QImage::Format_RGBX64);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x) {
            const std::uint16_t v = level(x / 255.0);
            ramp.setPixelColor(x, y, QColor::fromRgba64(v, v, v));
        }
    const auto png = folder / "ramp16.png";
    EXPECT_TRUE(ramp.save(Arg(png), "PNG"));
    return png;
}

// 10 bits in the sRGB tone: the 8-bit ramp it holds, within a level or two.
TEST(PhoneDepthTest, TenBitsInSrgbGiveTheirEightBitTone) {
    const TempFolder folder;
    const auto png =
        SixteenBitRamp(folder, [](double v) { return static_cast<std::uint16_t>(std::lround(v * 65535)); });
    const auto heic = folder / "ramp10.heic";
    const auto avif = folder / "ramp10.avif";
    Encode("heif-enc", {"-b", "10", "-L", "-p", "chroma=444", "--matrix_coefficients=0", "-o", Arg(heic), Arg(png)});
    Encode("avifenc", {"-s", "8", "-d", "10", "-l", Arg(png), Arg(avif)});
    if (HasFatalFailure()) return;
    for (const auto& file : {heic, avif}) {
        const PictureResult loaded = LoadPictureFile(file);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        for (int x = 0; x < 256; ++x) EXPECT_NEAR(loaded.bitmap.row(8)[x * 3 + 1], x, 1) << file << " at " << x;
    }
}

// The PQ code of `nits` cd/m².
std::uint16_t PqLevel(double nits) {
    const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128;
    const double c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32, c3 = 2392.0 / 4096 * 32;
    const double y = std::pow(nits / 10000, m1);
    return static_cast<std::uint16_t>(std::lround(std::pow((c1 + c2 * y) / (1 + c3 * y), m2) * 65535));
}

// An HDR gray ramp (PQ, BT.2020): black stays black, the darks and mid
// tones come out as an SDR picture of that light would show them, the
// reference white of 203 cd/m² is light gray, brighter highlights roll off
// towards white, and the tone never goes back down.
TEST(PhoneDepthTest, HdrIsToneMappedSensibly) {
    const TempFolder folder;
    // The ramp's x runs over 0..1000 cd/m² in light.
    const auto png = SixteenBitRamp(folder, [](double v) { return PqLevel(v * v * 1000); });
    const auto heic = folder / "hdr.heic";
    const auto avif = folder / "hdr.avif";
    std::vector<std::uint16_t> ramp;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.insert(ramp.end(), 3, static_cast<std::uint16_t>(PqLevel(x * x / 65.025) >> 6));
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    heif_nclx_color_profile_set_color_primaries(nclx, 9);
    heif_nclx_color_profile_set_transfer_characteristics(nclx, 16);
    heif_nclx_color_profile_set_matrix_coefficients(nclx, 9);
    nclx->full_range_flag = 1;
    WriteHeic(heic, 256, 16, ramp, 10, 1, nclx);
    heif_nclx_color_profile_free(nclx);
    Encode("avifenc", {"-s", "8", "-d", "10", "-l", "--cicp", "9/16/0", Arg(png), Arg(avif)});
    if (HasFatalFailure()) return;
    auto at = [](const Bitmap& b, double nits) { return b.row(8)[std::lround(std::sqrt(nits / 1000) * 255) * 3 + 1]; };
    for (const auto& file : {heic, avif}) {
        SCOPED_TRACE(file.string());
        const PictureResult loaded = LoadPictureFile(file);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const Bitmap& b = loaded.bitmap;
        EXPECT_LE(at(b, 0), 2);
        // 20 cd/m² is a tenth of reference white: sRGB's 89.
        EXPECT_NEAR(at(b, 20), 89, 6);
        EXPECT_NEAR(at(b, 203), 237, 6);
        EXPECT_GE(at(b, 1000), 250);
        for (int x = 1; x < 256; ++x) EXPECT_GE(b.row(8)[x * 3 + 1] + 1, b.row(8)[(x - 1) * 3 + 1]) << x;
        // Gray stays gray.
        EXPECT_NEAR(b.row(8)[128 * 3], b.row(8)[128 * 3 + 2], 2);
    }
}

// --- too large ----------------------------------------------------------------------------------

// A picture whose header claims more than decoding may take is refused as
// too large before it is decoded: a HEIC claiming 20000 × 17000 pixels.
TEST(PhoneMemoryTest, AClaimPastTheMemoryBoundIsRefusedAsTooLarge) {
    const TempFolder folder;
    const auto png = folder / "small.png";
    ASSERT_TRUE(ToQImage(quality::PhotoLike(64, 64)).save(Arg(png), "PNG"));
    const auto heic = folder / "small.heic";
    Encode("heif-enc", {"-q", "50", "-o", Arg(heic), Arg(png)});
    if (HasFatalFailure()) return;
    Bytes bytes = testing::ReadAll(heic);
    const std::string ispe = "ispe";
    const auto found = std::search(bytes.begin(), bytes.end(), ispe.begin(), ispe.end());
    ASSERT_NE(found, bytes.end());
    // After the box type: version and flags, then width and height.
    const std::size_t at = static_cast<std::size_t>(found - bytes.begin()) + 8;
    const std::uint32_t sides[2] = {20000, 17000};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) bytes[at + i * 4 + k] = static_cast<std::uint8_t>(sides[i] >> (24 - 8 * k));
    const PictureResult result = LoadFittedPicture(folder.write("claims.heic", bytes), Screen(600, 800));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("картинка слишком велика: 20000 × 17000 точек"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace tavolet
