#include "output/Package.h"

#include "OutputTestSupport.h"
#include "output/Lzss.h"
#include "output/OutputFile.h"
#include "output/UserMessage.h"

#include <cstring>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Bytes;
using testsupport::ExpectedD3CbPackage;
using testsupport::FaultPlan;
using testsupport::RandomBytes;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Le16(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

struct Screen {
    std::int32_t width, height, bitsPerPixel;
};

struct Built {
    std::optional<std::string> result;
    Bytes file;
};

// Runs BuildPictureResource into a fresh file and reads the file back.
Built BuildToFile(const Bytes& framebuffer, std::int32_t frameSize, Screen screen, std::int32_t maxPackageSize) {
    TempFolder folder;
    const auto path = folder.path() / "ZOVIDERE.PAK";
    OutputFile file;
    EXPECT_TRUE(file.open(path));
    Built built;
    built.result = BuildPictureResource(file, framebuffer.data(), frameSize, screen.width, screen.height,
                                        screen.bitsPerPixel, maxPackageSize);
    EXPECT_TRUE(file.finish());
    built.file = ReadFileBytes(path);
    return built;
}

Built BuildToFile(const Bytes& framebuffer, Screen screen, std::int32_t maxPackageSize) {
    return BuildToFile(framebuffer, static_cast<std::int32_t>(framebuffer.size()), screen, maxPackageSize);
}

TEST(Checksum16, XorsLittleEndianWords) {
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xF0, 0x0F};
    EXPECT_EQ(Checksum16(bytes, 0), 0);
    EXPECT_EQ(Checksum16(bytes, -4), 0);
    EXPECT_EQ(Checksum16(bytes, 2), 0x0201);
    EXPECT_EQ(Checksum16(bytes, 4), 0x0201 ^ 0x0403);
    EXPECT_EQ(Checksum16(bytes, 6), 0x0201 ^ 0x0403 ^ 0x0FF0);
    // An odd count does not read past its last byte: that byte is a word
    // without a high byte.
    EXPECT_EQ(Checksum16(bytes, 3), 0x0201 ^ 0x0003);
}

TEST(PaddedLength, RoundsUpToAMultipleOf256) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{0, 0},     {1, 256},     {255, 256},      {256, 256},
                                                             {257, 512}, {4131, 4352}, {262144, 262144}};
    for (auto [length, padded] : cases) EXPECT_EQ(PaddedLength(length), padded) << length;
}

TEST(MakePackageHeader, LaysOutTheFields) {
    std::uint8_t header[kPackageHeaderSize];
    std::memset(header, 0xAA, sizeof header);
    MakePackageHeader(header, "a-very-long-name.bin", 0xBEEF, 0x12345678, 0x00ABCD00);
    const Bytes bytes(header, header + kPackageHeaderSize);
    // At most 13 characters, then the zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header)), "a-very-long-n");
    EXPECT_EQ(bytes[13], 0);
    EXPECT_EQ(Le16(bytes, 14), 0xBEEF);
    EXPECT_EQ(Le32(bytes, 16), 0x12345678u);
    EXPECT_EQ(Le32(bytes, 28), 0x00ABCD00u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 992)), "WOLF");
    for (std::size_t i = 20; i < 28; ++i) EXPECT_EQ(bytes[i], 0) << i;
    for (std::size_t i = 32; i < 992; ++i) ASSERT_EQ(bytes[i], 0) << i;
    for (std::size_t i = 996; i < 1024; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(BuildPictureResource, TheEightByTwoExampleByteForByte) {
    const Built built = BuildToFile({0xD3, 0xCB}, {8, 2, 1}, 5000);
    EXPECT_EQ(built.result, std::nullopt);
    ASSERT_EQ(built.file.size(), 5376u);
    EXPECT_EQ(built.file, ExpectedD3CbPackage());
}

TEST(BuildPictureResource, TheStreamDecodesToTheFramebuffer) {
    const Bytes frame = RandomBytes(30000, 3);
    const Built built = BuildToFile(frame, {400, 150, 4}, 1 << 20);
    ASSERT_EQ(built.result, std::nullopt);
    const std::size_t packed = Le16(built.file, 1024 + 4106);
    Bytes decoded(frame.size());
    const auto result = LzssDecode(built.file.data() + 1024 + 4128, packed, decoded.data(), decoded.size());
    EXPECT_EQ(result.produced, frame.size());
    EXPECT_EQ(decoded, frame);
}

TEST(WritePackage, APayloadOfWholeBlocksGetsNoFill) {
    TempFolder folder;
    const auto path = folder.path() / "p.pak";
    Bytes payload = RandomBytes(512, 4);
    const Bytes original = payload;
    OutputFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(WritePackage(payload.data(), 512, "logo.bin", kPictureResourceAddress, file));
    ASSERT_TRUE(file.finish());
    const Bytes written = ReadFileBytes(path);
    ASSERT_EQ(written.size(), 1024u + 512u);
    EXPECT_EQ(Le32(written, 28), 512u);
    EXPECT_EQ(Bytes(written.begin() + 1024, written.end()), original);
    EXPECT_EQ(Le16(written, 14), Checksum16(original.data(), 512));
}

TEST(WritePackage, TheWordsAfterTheHeaderXorToTheChecksum) {
    for (std::uint32_t length : {1u, 255u, 1001u, 4131u}) {
        TempFolder folder;
        const auto path = folder.path() / "p.pak";
        Bytes payload = RandomBytes(PaddedLength(length), length);
        OutputFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(WritePackage(payload.data(), length, "logo.bin", kPictureResourceAddress, file));
        ASSERT_TRUE(file.finish());
        const Bytes written = ReadFileBytes(path);
        ASSERT_EQ(written.size(), 1024 + PaddedLength(length));
        std::uint16_t sum = 0;
        for (std::size_t at = 1024; at < written.size(); at += 2) sum ^= Le16(written, at);
        EXPECT_EQ(sum, Le16(written, 14)) << length;
        EXPECT_TRUE(
            std::all_of(written.begin() + 1024 + length, written.end(), [](std::uint8_t b) { return b == 0xFF; }));
    }
}

TEST(WritePackage, AShortWriteIsReported) {
    for (int occurrence : {1, 2}) {
        TempFolder folder;
        Bytes payload(256, 0x11);
        OutputFile file;
        ASSERT_TRUE(file.open(folder.path() / "p.pak"));
        FaultPlan fault(FileStep::Write, occurrence);
        EXPECT_FALSE(WritePackage(payload.data(), 256, "logo.bin", kPictureResourceAddress, file)) << occurrence;
        EXPECT_TRUE(fault.fired());
    }
}

TEST(BuildPictureResource, NoPackedDataIsAPackingErrorBeforeTheSizeTest) {
    const Bytes frame = {0xD3, 0xCB};
    for (std::int32_t frameSize : {0, -1}) {
        for (std::int32_t maxPackageSize : {0, 100, 100000}) {
            const Built built = BuildToFile(frame, frameSize, {8, 2, 1}, maxPackageSize);
            EXPECT_EQ(built.result, std::string(kTextPackFailed)) << frameSize << ' ' << maxPackageSize;
            EXPECT_TRUE(built.file.empty());
        }
    }
}

TEST(BuildPictureResource, ThePayloadMustBeShorterThanTheLimit) {
    const Bytes frame = {0xD3, 0xCB};  // payload 4131 bytes
    const std::pair<std::int32_t, bool> cases[] = {{4131, false}, {4132, true},       {4130, false},    {0, false},
                                                   {-1, false},   {INT32_MIN, false}, {INT32_MAX, true}};
    for (auto [maxPackageSize, passes] : cases) {
        const Built built = BuildToFile(frame, {8, 2, 1}, maxPackageSize);
        if (passes) {
            EXPECT_EQ(built.result, std::nullopt) << maxPackageSize;
            EXPECT_EQ(built.file.size(), 5376u);
        } else {
            EXPECT_EQ(built.result, std::string(kTextTooLarge)) << maxPackageSize;
            EXPECT_TRUE(built.file.empty()) << maxPackageSize;
        }
    }
}

TEST(BuildPictureResource, BytesPerRowTruncatePerDepth) {
    const Screen screens[] = {{601, 4, 4}, {601, 4, 3}, {601, 4, 2}, {601, 8, 1}, {601, 2, 8}, {7, 8, 1}};
    const std::uint16_t bytesPerRow[] = {300, 300, 150, 75, 601, 0};
    for (std::size_t i = 0; i < std::size(screens); ++i) {
        const Built built = BuildToFile(Bytes(64, 0xFF), screens[i], 1 << 20);
        ASSERT_EQ(built.result, std::nullopt) << i;
        EXPECT_EQ(Le16(built.file, 1024 + 4098), screens[i].width);
        EXPECT_EQ(Le16(built.file, 1024 + 4100), screens[i].bitsPerPixel);
        EXPECT_EQ(Le16(built.file, 1024 + 4102), bytesPerRow[i]) << i;
        EXPECT_EQ(Le16(built.file, 1024 + 4104), screens[i].height);
    }
}

TEST(BuildPictureResource, DepthsWithoutAPixelLayoutAreAPackingError) {
    for (std::int32_t bitsPerPixel : {0, -1, 5, 6, 7, 9, 16, 24, 32}) {
        const Built built = BuildToFile(Bytes(64, 0xFF), {16, 8, bitsPerPixel}, 1 << 20);
        EXPECT_EQ(built.result, std::string(kTextPackFailed)) << bitsPerPixel;
        EXPECT_TRUE(built.file.empty());
    }
}

TEST(BuildPictureResource, LongStreamsKeepTheLow16BitsInTheHeader) {
    const Bytes frame = RandomBytes(70000, 8);  // does not compress
    const Built built = BuildToFile(frame, {700, 200, 4}, 1 << 20);
    ASSERT_EQ(built.result, std::nullopt);
    std::int32_t packed = 0;
    Bytes stream(static_cast<std::size_t>(LzssWorstCase(70000)));
    LzssEncode(frame.data(), 70000, stream.data(), packed);
    ASSERT_GE(packed, 65536);
    EXPECT_EQ(Le16(built.file, 1024 + 4106), packed & 0xFFFF);
    EXPECT_EQ(built.file.size(), 1024 + PaddedLength(4128 + static_cast<std::uint32_t>(packed)));
    EXPECT_TRUE(std::equal(stream.begin(), stream.begin() + packed, built.file.begin() + 1024 + 4128));
}

TEST(BuildPictureResource, AStreamThatWouldPassTheWorkingAreaIsTooLarge) {
    // 240000 random bytes need about 270000 bytes of stream; 258016 fit.
    const Bytes frame = RandomBytes(240000, 9);
    const Built built = BuildToFile(frame, {800, 600, 4}, INT32_MAX);
    EXPECT_EQ(built.result, std::string(kTextTooLarge));
    EXPECT_TRUE(built.file.empty());

    // The largest framebuffer that always fits still does.
    const Built fits = BuildToFile(RandomBytes(229347, 10), {229347, 2, 1}, INT32_MAX);
    EXPECT_EQ(fits.result, std::nullopt);
}

TEST(BuildPictureResource, AShortWriteGivesTheWriteErrorText) {
    for (int occurrence : {1, 2}) {
        TempFolder folder;
        OutputFile file;
        ASSERT_TRUE(file.open(folder.path() / "p.pak"));
        FaultPlan fault(FileStep::Write, occurrence);
        const Bytes frame = {0xD3, 0xCB};
        EXPECT_EQ(BuildPictureResource(file, frame.data(), 2, 8, 2, 1, 5000), std::string(kTextWriteFailed));
        EXPECT_TRUE(fault.fired());
    }
}

}  // namespace
}  // namespace tavolet
