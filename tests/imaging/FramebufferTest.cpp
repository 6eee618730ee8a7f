#include "imaging/Framebuffer.h"

#include "imaging/TestScreens.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Screen;

TEST(PixelLayout, OnlyTheFiveDepthsHaveOne) {
    for (int bpp : {1, 2, 3, 4, 8}) EXPECT_TRUE(HasPixelLayout(bpp)) << bpp;
    for (int bpp : {INT_MIN, -1, 0, 5, 6, 7, 9, 16, 24, 32, INT_MAX}) EXPECT_FALSE(HasPixelLayout(bpp)) << bpp;
}

struct SizeCase {
    int width, height, bpp;
    std::optional<std::int32_t> bytes;
};

TEST(FramebufferSize, TruncatesAndRefusesWhatHasNoLayout) {
    const SizeCase cases[] = {
        {8, 2, 1, 2},
        {6, 2, 2, 3},
        {4, 1, 4, 2},
        {4, 1, 3, 2},
        {4, 1, 8, 4},
        {600, 800, 4, 240000},
        {1404, 1872, 4, 1314144},
        {240, 320, 1, 9600},
        {825, 1200, 8, 990000},
        {3, 1, 1, 0},  // less than a byte: the partial byte is left out
        {5, 3, 2, 3},  // 15 pixels, the last partial byte left out
        {7, 1, 3, 3},
        {0, 800, 4, std::nullopt},
        {600, 0, 4, std::nullopt},
        {-600, -800, 4, std::nullopt},
        {600, 800, 0, std::nullopt},
        {600, 800, 5, std::nullopt},
        {600, 800, 16, std::nullopt},
        {600, 800, -1, std::nullopt},
        {8192, 8192, 8, 64 * 1024 * 1024},  // exactly the bound
        {8192, 8193, 8, std::nullopt},
        {65535, 65535, 1, std::nullopt},
        {INT_MAX, INT_MAX, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FramebufferSize(Screen(c.width, c.height, c.bpp)), c.bytes)
            << c.width << " x " << c.height << " at " << c.bpp;
    }
}

struct Store {
    std::uint64_t pos;
    int level;
};

struct PackExample {
    int width, height, bpp;
    std::vector<Store> stores;
    Bytes expected;
};

TEST(PackPixel, WorkedExamples) {
    const PackExample examples[] = {
        // A 4 × 2 picture at (2, 0) on an 8 × 2 screen, levels 0 1 0 0 / 0 0 1 0.
        {8, 2, 1, {{2, 0}, {3, 1}, {4, 0}, {5, 0}, {10, 0}, {11, 0}, {12, 1}, {13, 0}}, {0xD3, 0xCB}},
        {6, 2, 2, {{5, 1}, {6, 0}}, {0xFF, 0xD3, 0xFF}},
        {4, 1, 4, {{1, 2}, {2, 15}, {3, 0}}, {0xF2, 0xF0}},
        {4, 1, 3, {{1, 1}, {2, 7}, {3, 0}}, {0xF2, 0xE0}},
        {4, 1, 8, {{1, 1}, {2, 7}, {3, 0}}, {0xFF, 0x01, 0x07, 0x00}},
    };
    for (const auto& e : examples) {
        const auto size = FramebufferSize(Screen(e.width, e.height, e.bpp));
        ASSERT_TRUE(size.has_value());
        Bytes fb(static_cast<std::size_t>(*size), 0xFF);
        for (const auto& s : e.stores) PackPixel(fb, s.pos, s.level, e.bpp);
        EXPECT_EQ(fb, e.expected) << "depth " << e.bpp;
    }
}

int MaxLevel(int bpp) { return bpp == 3 ? 7 : (1 << bpp) - 1; }

int PixelsPerByte(int bpp) { return bpp == 3 ? 2 : 8 / bpp; }

// Every depth, every place in a byte, every level, over several neighbour
// patterns: the pixel reads back and its neighbours keep their bits.
TEST(PackPixel, TouchesOnlyItsOwnField) {
    for (int bpp : {1, 2, 3, 4, 8}) {
        const int perByte = PixelsPerByte(bpp);
        for (const int fill : {0x00, 0xFF, 0xA5, 0x5A, 0x3C}) {
            for (int place = 0; place < perByte; ++place) {
                for (int level = 0; level <= MaxLevel(bpp); ++level) {
                    const auto byte = static_cast<std::uint8_t>(fill);
                    Bytes fb{byte, byte, byte};
                    const Bytes before = fb;
                    const std::uint64_t pos = static_cast<std::uint64_t>(perByte + place);  // middle byte
                    PackPixel(fb, pos, level, bpp);
                    EXPECT_EQ(UnpackPixel(fb, pos, bpp), level);
                    EXPECT_EQ(fb[0], before[0]);
                    EXPECT_EQ(fb[2], before[2]);
                    for (int other = 0; other < perByte; ++other) {
                        if (other == place) continue;
                        const auto p = static_cast<std::uint64_t>(perByte + other);
                        EXPECT_EQ(UnpackPixel(fb, p, bpp), UnpackPixel(before, p, bpp))
                            << "depth " << bpp << " fill " << int(fill) << " place " << place;
                    }
                }
            }
        }
    }
}

TEST(PackPixel, LevelZeroClearsTheWholeField) {
    const struct {
        int bpp;
        std::uint64_t pos;
        std::uint8_t expected;
    } cases[] = {
        {1, 0, 0x7F}, {1, 7, 0xFE}, {2, 0, 0x3F}, {2, 3, 0xFC}, {3, 0, 0x0F},
        {3, 1, 0xF0}, {4, 0, 0x0F}, {4, 1, 0xF0}, {8, 0, 0x00},
    };
    for (const auto& c : cases) {
        Bytes fb{0xFF};
        PackPixel(fb, c.pos, 0, c.bpp);
        EXPECT_EQ(fb[0], c.expected) << "depth " << c.bpp << " pos " << c.pos;
    }
}

TEST(PackPixel, RowsThatDoNotEndOnAByteShareIt) {
    // 3 × 2 at 2 bits: pixel 3 (row 1, column 0) is in byte 0 with row 0.
    Bytes fb(static_cast<std::size_t>(*FramebufferSize(Screen(3, 2, 2))), 0xFF);
    ASSERT_EQ(fb.size(), 1u);
    PackPixel(fb, 2, 0, 2);  // last pixel of row 0
    PackPixel(fb, 3, 1, 2);  // first pixel of row 1
    EXPECT_EQ(fb[0], 0xF1);
}

TEST(PackPixel, LevelsWiderThanTheFieldStayInIt) {
    const struct {
        int bpp;
        int level;
        std::uint8_t expected;
    } cases[] = {
        {1, 0x1FE, 0x3F},  // low bit 0 into pixel 1 only
        {2, 0x7FE, 0x6F},  // low two bits 2 into pixel 1
        {4, 0x1F0, 0xF0},  // low nibble 0 into pixel 1
        {3, 0x7F, 0xFE},   // 0x7F × 2 keeps its low nibble 0xE
    };
    for (const auto& c : cases) {
        Bytes fb{0x7F};
        if (c.bpp >= 3) fb[0] = 0xFF;
        PackPixel(fb, 1, c.level, c.bpp);
        EXPECT_EQ(fb[0], c.expected) << "depth " << c.bpp;
    }
}

TEST(PackPixel, NeverWritesOutsideTheBuffer) {
    // Guard bytes around a 2-byte view; pixels whose byte is past the view
    // (the missing partial byte of a truncated size, or anything further)
    // store nothing.
    for (int bpp : {1, 2, 3, 4, 8}) {
        Bytes memory{0xAA, 0xFF, 0xFF, 0xAA};
        std::span<std::uint8_t> fb(memory.data() + 1, 2);
        const std::uint64_t pixelsInView = static_cast<std::uint64_t>(2 * PixelsPerByte(bpp));
        for (std::uint64_t pos : {pixelsInView, pixelsInView + 1, std::uint64_t{1} << 40, ~std::uint64_t{0}}) {
            PackPixel(fb, pos, 0, bpp);
        }
        EXPECT_EQ(memory, (Bytes{0xAA, 0xFF, 0xFF, 0xAA})) << "depth " << bpp;
        PackPixel({}, 0, 0, bpp);
    }
}

TEST(PackPixel, StoresNothingAtDepthsWithoutLayout) {
    for (int bpp : {INT_MIN, -1, 0, 5, 6, 7, 9, 32}) {
        Bytes fb{0xFF, 0xFF};
        PackPixel(fb, 0, 0, bpp);
        PackPixel(fb, 1, 0, bpp);
        EXPECT_EQ(fb, (Bytes{0xFF, 0xFF})) << bpp;
    }
}

TEST(UnpackPixel, ReadsFillAsTheHighestLevelAndRefusesWhatIsNotThere) {
    const Bytes fb{0xFF};
    EXPECT_EQ(UnpackPixel(fb, 0, 1), 1);
    EXPECT_EQ(UnpackPixel(fb, 0, 2), 3);
    EXPECT_EQ(UnpackPixel(fb, 0, 3), 7);  // nibble 15 halved
    EXPECT_EQ(UnpackPixel(fb, 0, 4), 15);
    EXPECT_EQ(UnpackPixel(fb, 0, 8), 255);
    EXPECT_EQ(UnpackPixel(fb, 8, 1), std::nullopt);
    EXPECT_EQ(UnpackPixel(fb, 1, 8), std::nullopt);
    EXPECT_EQ(UnpackPixel(fb, 0, 5), std::nullopt);
    EXPECT_EQ(UnpackPixel(fb, 0, 0), std::nullopt);
}

TEST(FrameGrays, LevelsAsTheReaderShowsThem) {
    EXPECT_EQ(FrameGrays(Bytes{0xF2, 0xF0}, 4, 1, 4), (Bytes{255, 34, 255, 0}));
    EXPECT_EQ(FrameGrays(Bytes{0xF2, 0xE0}, 4, 1, 3), (Bytes{252, 36, 252, 0}));
    // 3 × 3 at 1 bit per pixel: the ninth pixel's byte was dropped.
    EXPECT_EQ(FrameGrays(Bytes{0x00}, 3, 3, 1), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 255}));
}

}  // namespace
}  // namespace tavolet
