// The text layer's levels without a font: what each coverage becomes.

#include "imaging/Framebuffer.h"
#include "imaging/TextLayer.h"

#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

TextStamp Stamp(TextInk ink, TextPlate plate) { return MakeTextStamp(TextCoverage{1, 1, {255}}, 0, ink, plate); }

TEST(StampedLevel, EdgesGoToTheNearestLevelAndCoresToTheInk) {
    const struct {
        int bits;
        TextInk ink;
        TextPlate plate;
        int under;
        int coverage;
        int level;
    } cases[] = {
        // Full coverage is the ink, none what lies under (or the plate).
        {4, TextInk::black, TextPlate::none, 9, 255, 0},
        {4, TextInk::white, TextPlate::none, 3, 255, 15},
        {4, TextInk::black, TextPlate::none, 9, 0, 9},
        {4, TextInk::black, TextPlate::white, 2, 0, 15},
        {8, TextInk::white, TextPlate::black, 200, 0, 0},
        // Half coverage over white: gray 127 at 2 bits is nearest 85 (level 1).
        {2, TextInk::black, TextPlate::white, 0, 128, 1},
        {2, TextInk::black, TextPlate::white, 0, 64, 2},
        {8, TextInk::black, TextPlate::white, 0, 128, 127},
        // One bit: a threshold at half.
        {1, TextInk::black, TextPlate::white, 0, 127, 1},
        {1, TextInk::black, TextPlate::white, 0, 128, 0},
        {1, TextInk::white, TextPlate::black, 1, 128, 1},
        {1, TextInk::white, TextPlate::black, 1, 127, 0},
        // 3 bits: levels 0..7 shown as 0, 36, ..., 252.
        {3, TextInk::black, TextPlate::none, 7, 128, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, coverage " << c.coverage);
        EXPECT_EQ(StampedLevel(Stamp(c.ink, c.plate), static_cast<std::uint8_t>(c.coverage), c.under, c.bits), c.level);
    }
}

TEST(StampText, OnlyTheBoxOnTheScreenChanges) {
    DeviceInfo device;
    device.width = 10;
    device.height = 4;
    device.bitsPerPixel = 3;
    const TextStamp stamp = MakeTextStamp(TextCoverage{2, 1, {255, 255}}, 1, TextInk::black, TextPlate::none);
    ASSERT_EQ(stamp.width, 4);
    ASSERT_EQ(stamp.height, 3);
    // The glyphs are box pixels (1, 1) and (2, 1); whatever lies off the
    // screen is left out, nothing else changes.
    const struct {
        Placement at;
        std::vector<std::uint64_t> black;
    } cases[] = {
        {{-3, -2}, {}},          {{8, 2}, {3 * 10 + 9}}, {{-100, 100}, {}}, {{7, 1}, {2 * 10 + 8, 2 * 10 + 9}},
        {{-2, 0}, {1 * 10 + 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(*FramebufferSize(device)), 0xFF);
        StampText(stamp, c.at, device, frame);
        std::vector<std::uint64_t> black;
        for (std::uint64_t pos = 0; pos < 40; ++pos) {
            if (*UnpackPixel(frame, pos, 3) != 7) black.push_back(pos);
        }
        EXPECT_EQ(black, c.black) << c.at.left << "," << c.at.top;
    }
    DeviceInfo five = device;
    five.bitsPerPixel = 5;
    std::vector<std::uint8_t> frame(8, 0xFF);
    StampText(stamp, {0, 0}, five, frame);
    EXPECT_EQ(frame, std::vector<std::uint8_t>(8, 0xFF));
}

}  // namespace
}  // namespace tavolet
