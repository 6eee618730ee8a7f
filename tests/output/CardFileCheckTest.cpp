// The card file inspection on its own, from bytes built by hand.

#include "output/CardFileCheck.h"

#include "output/Md5.h"
#include "output/Package.h"
#include "support/TempFolder.h"
#include "text/NameText.h"

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

bool AnyLineHas(const InspectionReport& report, InspectionLine::Kind kind, const std::string& part) {
    for (const InspectionLine& line : report.lines) {
        if (line.kind == kind && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

std::string Dump(const InspectionReport& report) {
    std::string text;
    for (const InspectionLine& line : report.lines) {
        text += (line.kind == InspectionLine::Kind::Fail ? "FAIL " : "     ") + line.text + "\n";
    }
    return text;
}

void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, unsigned value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value);
    bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// A package laid out byte by byte: header, "PictureResource" block, picture
// header, stream, 0xFF fill.
std::vector<std::uint8_t> BuildPackage(int width, int height, int bpp, const std::vector<std::uint8_t>& stream) {
    const std::size_t payloadLength = 4128 + stream.size();
    const std::size_t padded = (payloadLength + 255) & ~std::size_t{255};
    std::vector<std::uint8_t> file(1024 + padded, 0);
    std::memcpy(file.data(), "logo.bin", 9);
    Put32(file, 16, 0x600000);
    Put32(file, 28, static_cast<std::uint32_t>(padded));
    std::memcpy(file.data() + 992, "WOLF", 5);
    const std::size_t p = 1024;
    std::memcpy(file.data() + p, "PictureResource", 16);
    file[p + 16] = 0x01;
    file[p + 33] = 0x10;
    Put16(file, p + 4096, 1);
    Put16(file, p + 4098, static_cast<unsigned>(width));
    Put16(file, p + 4100, static_cast<unsigned>(bpp));
    Put16(file, p + 4102, static_cast<unsigned>(width / (8 / bpp)));
    Put16(file, p + 4104, static_cast<unsigned>(height));
    Put16(file, p + 4106, static_cast<unsigned>(stream.size()));
    std::memcpy(file.data() + p + 4112, "LOGO", 5);
    std::copy(stream.begin(), stream.end(), file.begin() + static_cast<std::ptrdiff_t>(p + 4128));
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(p + payloadLength), file.end(), 0xFF);
    Put16(file, 14, Checksum16(file.data() + p, static_cast<std::int32_t>(padded)));
    return file;
}

// The 8 × 2 screen at 1 bit per pixel whose frame is D3 CB: three literals.
std::vector<std::uint8_t> ExamplePackage() { return BuildPackage(8, 2, 1, {0x03, 0xD3, 0xCB}); }

DeviceInfo Model(int width, int height, int bpp, bool package, int limit = 262144) {
    DeviceInfo device;
    device.name = "Test";
    device.width = width;
    device.height = height;
    device.bitsPerPixel = bpp;
    device.packageFlag = package ? 1 : 0;
    device.kind = package ? OutputKind::FirmwarePackage : OutputKind::CardFiles;
    device.maxPackageSize = limit;
    return device;
}

TEST(InspectPackage, TheWorkedExamplePasses) {
    const auto file = ExamplePackage();
    ASSERT_EQ(file.size(), 5376u);
    const DeviceInfo model = Model(8, 2, 1, true, 5000);
    const InspectionReport report = InspectPackage(file, &model);
    EXPECT_TRUE(report.ok()) << Dump(report);
    ASSERT_EQ(report.frames.size(), 1u);
    EXPECT_EQ(report.frames[0].bytes, (std::vector<std::uint8_t>{0xD3, 0xCB}));
    EXPECT_EQ(report.frames[0].name, "startup");
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Pass, "checksum 0x64F4")) << Dump(report);
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fact,
                           "picture header: 1, width 8, 1 bits per pixel, 1 bytes per row, height 2, packed length 3"))
        << Dump(report);
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Pass, "payload of 4131 bytes, filled with 221 bytes 0xFF"));
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fact, "span 4 × 2 at 2,0")) << Dump(report);
}

TEST(InspectPackage, ModelLimitIsStrict) {
    const auto file = ExamplePackage();
    const DeviceInfo atLimit = Model(8, 2, 1, true, 4131);
    const InspectionReport report = InspectPackage(file, &atLimit);
    EXPECT_FALSE(report.ok());
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fail, "is not below the limit")) << Dump(report);
    const DeviceInfo oneMore = Model(8, 2, 1, true, 4132);
    EXPECT_TRUE(InspectPackage(file, &oneMore).ok());
}

TEST(InspectPackage, EveryTruncationFailsWithoutCrashing) {
    const auto file = ExamplePackage();
    for (std::size_t length = 0; length < file.size(); ++length) {
        const InspectionReport report = InspectPackage(std::span(file.data(), length), nullptr);
        ASSERT_FALSE(report.ok()) << length;
        ASSERT_TRUE(report.frames.empty() || length >= 1024 + 4131) << length;
    }
}

TEST(InspectPackage, EverySingleByteChangeIsNoticed) {
    const auto original = ExamplePackage();
    for (std::size_t offset = 0; offset < original.size(); ++offset) {
        auto file = original;
        file[offset] ^= 0x5A;
        const InspectionReport report = InspectPackage(file, nullptr);
        ASSERT_FALSE(report.ok()) << "offset " << offset;
        if (offset >= 1024) {
            ASSERT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fail, "checksum mismatch")) << offset;
        }
    }
}

TEST(InspectPackage, RandomBytesNeverCrash) {
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> file(random() % 9000);
        for (auto& byte : file) byte = static_cast<std::uint8_t>(random());
        // Often plausible enough to reach the stream.
        if (round % 2 == 0 && file.size() >= 1024 + 4128) {
            auto good = BuildPackage(16, 8, 2, std::vector<std::uint8_t>(file.size() - 1024 - 4128 - 100, 0));
            std::copy(good.begin(), good.begin() + 1024 + 4128, file.begin());
            Put32(file, 28, static_cast<std::uint32_t>(file.size() - 1024));
        }
        const InspectionReport report = InspectPackage(file, nullptr);
        for (const InspectedFrame& frame : report.frames) {
            ASSERT_LE(frame.bytes.size(), 9 * file.size());
        }
    }
}

TEST(InspectPackage, HostileSizesAreRefusedBeforeDecoding) {
    auto file = BuildPackage(8, 2, 1, {0x03, 0xD3, 0xCB});
    auto withScreen = [&](unsigned width, unsigned height, unsigned bpp) {
        auto copy = file;
        Put16(copy, 1024 + 4098, width);
        Put16(copy, 1024 + 4100, bpp);
        Put16(copy, 1024 + 4102, bpp ? width / (8 / bpp) : 0);
        Put16(copy, 1024 + 4104, height);
        Put16(copy, 14, Checksum16(copy.data() + 1024, static_cast<std::int32_t>(copy.size() - 1024)));
        return InspectPackage(copy, nullptr);
    };
    const auto huge = withScreen(65535, 65535, 8);
    EXPECT_TRUE(AnyLineHas(huge, InspectionLine::Kind::Fail, "has no framebuffer")) << Dump(huge);
    const auto large = withScreen(4000, 4000, 8);
    EXPECT_TRUE(AnyLineHas(large, InspectionLine::Kind::Fail, "cannot hold a framebuffer of 16000000 bytes"))
        << Dump(large);
    const auto empty = withScreen(0, 2, 1);
    EXPECT_TRUE(AnyLineHas(empty, InspectionLine::Kind::Fail, "has no framebuffer")) << Dump(empty);
    const auto depth = withScreen(8, 2, 0);
    EXPECT_TRUE(AnyLineHas(depth, InspectionLine::Kind::Fail, "0 bits per pixel has no framebuffer layout"));
    EXPECT_TRUE(huge.frames.empty() && large.frames.empty() && empty.frames.empty() && depth.frames.empty());
}

TEST(InspectPackage, StreamOfMoreThanOneFrame) {
    // Four literals for a two-byte frame.
    const auto file = BuildPackage(8, 2, 1, {0x0F, 0xD3, 0xCB, 0x00, 0x00});
    const InspectionReport report = InspectPackage(file, nullptr);
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fail, "holds more than one framebuffer")) << Dump(report);
}

TEST(InspectPackage, StreamEndingInsideAPair) {
    const auto file = BuildPackage(8, 2, 1, {0x01, 0xD3, 0xCB});  // second item: a pair of one byte
    const InspectionReport report = InspectPackage(file, nullptr);
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fail, "ends inside an item")) << Dump(report);
    EXPECT_TRUE(report.frames.empty());
}

TEST(PackageStreamLength, AgreesWithTheFill) {
    EXPECT_EQ(PackageStreamLength(3, 4352), 3u);
    EXPECT_EQ(PackageStreamLength(0, 4352), 0u);
    // A stream of 65536 + 16 bytes keeps 16 in the header field.
    EXPECT_EQ(PackageStreamLength(16, PaddedLength(4128 + 65552)), 65552u);
    EXPECT_EQ(PackageStreamLength(3, 8192), std::nullopt);
}

TEST(InspectCardLogo, DigestLengthAndFrames) {
    const DeviceInfo model = Model(4, 1, 4, false);
    const std::vector<std::uint8_t> bin = {0xF2, 0xF0, 0xFF, 0xFF};
    const std::string digest = Md5Hex(bin.data(), bin.size());

    const InspectionReport good = InspectCardLogo(bin, digest, &model);
    EXPECT_TRUE(good.ok()) << Dump(good);
    ASSERT_EQ(good.frames.size(), 2u);
    EXPECT_EQ(good.frames[0].name, "startup");
    EXPECT_EQ(good.frames[1].name, "shutdown");
    EXPECT_TRUE(AnyLineHas(good, InspectionLine::Kind::Fact,
                           "startup frame: pixels other than the white fill span 3 × 1 at 1,0"))
        << Dump(good);
    EXPECT_TRUE(AnyLineHas(good, InspectionLine::Kind::Fact, "shutdown frame: blank")) << Dump(good);

    EXPECT_TRUE(InspectCardLogo(bin, std::nullopt, &model).failures().at(0) == "logo.md5 is missing");
    std::string wrong = digest;
    wrong[5] = wrong[5] == 'a' ? 'b' : 'a';
    EXPECT_TRUE(AnyLineHas(InspectCardLogo(bin, wrong, &model), InspectionLine::Kind::Fail, "MD5 mismatch"));
    EXPECT_TRUE(AnyLineHas(InspectCardLogo(bin, digest + "\r\n", &model), InspectionLine::Kind::Fail,
                           "(the digest of logo.bin, then more)"));

    const std::vector<std::uint8_t> shortBin(bin.begin(), bin.begin() + 3);
    const InspectionReport wrongLength = InspectCardLogo(shortBin, Md5Hex(shortBin.data(), 3), &model);
    EXPECT_TRUE(AnyLineHas(wrongLength, InspectionLine::Kind::Fail, "needs 2 × 2 = 4")) << Dump(wrongLength);
    EXPECT_TRUE(wrongLength.frames.empty());

    const InspectionReport noModel = InspectCardLogo(bin, digest, nullptr);
    EXPECT_TRUE(noModel.ok());
    EXPECT_TRUE(noModel.frames.empty());

    const DeviceInfo packageModel = Model(4, 1, 4, true);
    EXPECT_TRUE(AnyLineHas(InspectCardLogo(bin, digest, &packageModel), InspectionLine::Kind::Fail,
                           "takes a firmware package"));
}

TEST(InspectCardLogo, OddNibblesAtThreeBitsCannotComeFromAWriter) {
    const DeviceInfo model = Model(4, 1, 3, false);
    const std::vector<std::uint8_t> even = {0xF2, 0xE0, 0xFF, 0xFF};
    EXPECT_TRUE(InspectCardLogo(even, Md5Hex(even.data(), 4), &model).ok());
    const std::vector<std::uint8_t> odd = {0xF3, 0xE0, 0xFF, 0xFF};
    const InspectionReport report = InspectCardLogo(odd, Md5Hex(odd.data(), 4), &model);
    EXPECT_TRUE(AnyLineHas(report, InspectionLine::Kind::Fail, "1 pixels hold an odd nibble")) << Dump(report);
}

TEST(ParseHeaders, ShortInputGivesNothing) {
    std::vector<std::uint8_t> bytes(1023, 0);
    EXPECT_FALSE(ParsePackageHeader(bytes).has_value());
    bytes.resize(1024);
    EXPECT_TRUE(ParsePackageHeader(bytes).has_value());
    std::vector<std::uint8_t> payload(4127, 0);
    EXPECT_FALSE(ParsePictureHeader(payload).has_value());
    payload.resize(4128);
    EXPECT_TRUE(ParsePictureHeader(payload).has_value());
}

TEST(ReadCardFile, RefusesWhatIsNotAPlainSmallFile) {
    const testsupport::TempFolder temp("inspect");
    const auto& folder = temp.path();
    const auto big = folder / "big.bin";
    { std::ofstream(big, std::ios::binary) << "x"; }
    std::filesystem::resize_file(big, 5000);
    EXPECT_TRUE(ReadCardFile(big, 5000).ok());
    const CardFileContent refused = ReadCardFile(big, 4999);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.bytes.empty());
    EXPECT_NE(refused.error.find("larger than"), std::string::npos) << refused.error;
    EXPECT_EQ(refused.error,
              PrintablePath(big) + " is 5000 bytes, larger than the 4999 bytes a card file can have: not read");
#ifndef _WIN32
    EXPECT_NE(ReadCardFile("/dev/zero").error.find("not a regular file"), std::string::npos);
#endif
    EXPECT_NE(ReadCardFile(folder).error.find("not a regular file"), std::string::npos);
    EXPECT_NE(ReadCardFile(folder / "absent").error.find("does not exist"), std::string::npos);
}

// A picture is not checked as a logo.bin without its logo.md5; a file named
// logo.bin is, whatever its first bytes.
TEST(InspectCardPath, APictureIsNoCardFile) {
    const testsupport::TempFolder temp("inspect");
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;
    };
    const Case cases[] = {
        {"photo.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF", "JPEG"},
        {"shot", "\x89PNG\r\n\x1A\n....", "PNG"},
        {"old.bmp", "BM......", "BMP"},
        {"anim.gif", "GIF89a..", "GIF"},
        {"web", std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP"},
        {"scan.tif", std::string("II*\0....", 8), "TIFF"},
        {"IMG_0001.HEIC",
         std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0mif1heic",
                     24),
         "HEIC"},
        {"photo.avif",
         std::string("\0\0\0\x1C"
                     "ftypavif\0\0\0\0avifmif1miaf",
                     28),
         "AVIF"},
        {"shot.jxl", "\xFF\x0A....", "JPEG XL"},
        {"logo.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "SVG"},
    };
    for (const Case& c : cases) {
        const auto file = temp.path() / c.name;
        { std::ofstream(file, std::ios::binary) << c.bytes; }
        const InspectionReport report = InspectCardPath(file, nullptr);
        ASSERT_EQ(report.failures().size(), 1u) << Dump(report);
        EXPECT_EQ(report.failures()[0], PrintablePath(file) + " is a picture (" + c.kind +
                                            "), not a card file: give the card's folder, its jinke/logo/logo.bin or "
                                            "its ZOVIDERE.PAK");
    }
    const auto logoBin = temp.path() / "logo.bin";
    { std::ofstream(logoBin, std::ios::binary) << "BM"; }
    EXPECT_TRUE(InspectCardPath(logoBin, nullptr).failures().at(0) == "logo.md5 is missing");
}

}  // namespace
}  // namespace tavolet
