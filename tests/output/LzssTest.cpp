#include "output/Lzss.h"

#include "OutputTestSupport.h"
#include "ReferenceLzss.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::RandomBytes;

constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardLength = 64;

Bytes Encode(const Bytes& input) {
    Bytes out(static_cast<std::size_t>(LzssWorstCase(static_cast<std::int64_t>(input.size()))) + kGuardLength, kGuard);
    std::int32_t length = -1;
    LzssEncode(input.data(), static_cast<std::int32_t>(input.size()), out.data(), length);
    EXPECT_GE(length, 0);
    // Nothing past the stream was touched.
    EXPECT_TRUE(std::all_of(out.begin() + length, out.end(), [](std::uint8_t b) { return b == kGuard; }));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

Bytes Decode(const Bytes& stream, std::size_t capacity, const std::uint8_t* initialRing = nullptr,
             LzssDecodeResult* resultOut = nullptr) {
    Bytes out(capacity + kGuardLength, kGuard);
    const LzssDecodeResult result = LzssDecode(stream.data(), stream.size(), out.data(), capacity, initialRing);
    EXPECT_LE(result.produced, capacity);
    EXPECT_LE(result.consumed, stream.size());
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(capacity), out.end(),
                            [](std::uint8_t b) { return b == kGuard; }));
    if (resultOut) *resultOut = result;
    out.resize(result.produced);
    return out;
}

Bytes Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return BytesOf(all);
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs of few values, as a picture with flat areas gives.
Bytes LowEntropy(std::size_t count, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < count) {
        const std::uint8_t value = static_cast<std::uint8_t>(generator() % 3 * 0x55);
        bytes.insert(bytes.end(), std::min<std::size_t>(1 + generator() % 40, count - bytes.size()), value);
    }
    return bytes;
}

// A 4-bit framebuffer: white margins around a dithered gradient.
Bytes FramebufferLike(int width, int height, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes frame(static_cast<std::size_t>(width) * height / 2, 0xFF);
    for (int y = height / 8; y < height * 7 / 8; ++y) {
        for (int x = width / 10; x < width * 9 / 10; x += 2) {
            auto level = [&](int px) {
                const int value = (px * 15 / width + y * 15 / height) / 2 + static_cast<int>(generator() % 3) - 1;
                return std::clamp(value, 0, 15);
            };
            frame[(static_cast<std::size_t>(y) * width + x) / 2] =
                static_cast<std::uint8_t>(level(x) << 4 | level(x + 1));
        }
    }
    return frame;
}

struct StreamCase {
    const char* name;
    Bytes input;
    Bytes stream;
};

TEST(LzssEncode, GivesTheDocumentedStreams) {
    const Bytes abcdefgh = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    const StreamCase cases[] = {
        {"abc", BytesOf("abc"), {0x07, 0x61, 0x62, 0x63}},
        {"ten 0x61", Bytes(10, 0x61), {0x01, 0x61, 0xEE, 0xF6}},
        {"ten spaces", Bytes(10, 0x20), {0x01, 0x20, 0xEE, 0xF6}},
        {"eight different", abcdefgh, {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        {"nine different", Concat(abcdefgh, {'i'}), {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0x01, 'i'}},
        {"one zero", Bytes{0x00}, {0x01, 0x00}},
        {"nineteen 0xFF", Bytes(19, 0xFF), {0x01, 0xFF, 0xEE, 0xFF}},
        {"ab x 20", Repeat("ab", 20), {0x33, 0x61, 0x62, 0xEE, 0xFF, 0x00, 0x0F, 0x61, 0x62}},
        // A full match always points at the newest earlier occurrence.
        {"18 different x 3", Repeat("abcdefghijklmnopqr", 3), {0xFF, 'a', 'b', 'c',  'd',  'e',  'f', 'g', 'h',
                                                               0xFF, 'i', 'j', 'k',  'l',  'm',  'n', 'o', 'p',
                                                               0x03, 'q', 'r', 0xEE, 0xFF, 0x00, 0x0F}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.input), c.stream) << c.name;
        EXPECT_EQ(Decode(c.stream, c.input.size()), c.input) << c.name;
    }
}

TEST(LzssEncode, EmptyInputWritesNothingAndKeepsTheLength) {
    Bytes out(16, kGuard);
    const std::uint8_t dummy = 0;
    for (std::int32_t length : {0, -1, -100000}) {
        std::int32_t outputLength = 12345;
        LzssEncode(&dummy, length, out.data(), outputLength);
        EXPECT_EQ(outputLength, 12345);
        EXPECT_EQ(out, Bytes(16, kGuard));
    }
}

TEST(LzssEncode, SameInputSameStreamWhateverCameBefore) {
    const Bytes a = FramebufferLike(200, 160, 1);
    const Bytes b = RandomBytes(30000, 2);
    const Bytes first = Encode(a);
    EXPECT_EQ(Encode(a), first);
    Encode(b);
    EXPECT_EQ(Encode(a), first);
    // Short inputs leave ring bytes beyond their end in play: these too must
    // be reset.
    const Bytes tail = BytesOf("xyzxyzxy");
    const Bytes tailStream = Encode(tail);
    Encode(Bytes(5000, 0x11));
    EXPECT_EQ(Encode(tail), tailStream);
}

TEST(LzssEncode, NeverExceedsTheWorstCase) {
    for (std::size_t n = 1; n <= 300; ++n) {
        const Bytes input = RandomBytes(n, static_cast<std::uint32_t>(n));
        ASSERT_LE(static_cast<std::int64_t>(Encode(input).size()), LzssWorstCase(static_cast<std::int64_t>(n))) << n;
    }
    const Bytes big = RandomBytes(100000, 5);
    EXPECT_LE(static_cast<std::int64_t>(Encode(big).size()), LzssWorstCase(100000));
    EXPECT_EQ(LzssWorstCase(0), 0);
    EXPECT_EQ(LzssWorstCase(1), 2);
    EXPECT_EQ(LzssWorstCase(8), 9);
    EXPECT_EQ(LzssWorstCase(9), 11);
    EXPECT_EQ(LzssWorstCase(229347), 258016);
}

struct RoundTripCase {
    std::string name;
    Bytes input;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    for (std::size_t n = 1; n < 18; ++n)
        cases.push_back({"random " + std::to_string(n), RandomBytes(n, static_cast<std::uint32_t>(40 + n))});
    for (std::size_t n = 1; n < 18; ++n) cases.push_back({"spaces " + std::to_string(n), Bytes(n, 0x20)});
    for (std::size_t n : {18u, 19u, 35u, 36u, 37u})
        cases.push_back({"low entropy " + std::to_string(n), LowEntropy(n, static_cast<std::uint32_t>(n))});
    for (std::size_t n : {4095u, 4096u, 4097u}) {
        cases.push_back({"random " + std::to_string(n), RandomBytes(n, static_cast<std::uint32_t>(n))});
        cases.push_back({"low entropy " + std::to_string(n), LowEntropy(n, static_cast<std::uint32_t>(n))});
    }
    cases.push_back({"random 200000", RandomBytes(200000, 3)});
    cases.push_back({"low entropy 300000", LowEntropy(300000, 4)});
    cases.push_back({"zeros 70000", Bytes(70000, 0x00)});
    cases.push_back({"spaces 70000", Bytes(70000, 0x20)});
    cases.push_back({"framebuffer 600x800", FramebufferLike(600, 800, 9)});
    // Period of the ring and next to it: matches reach exactly one ring back.
    const Bytes block = RandomBytes(4096, 11);
    Bytes periodic;
    for (int i = 0; i < 6; ++i) periodic.insert(periodic.end(), block.begin(), block.end());
    cases.push_back({"period 4096", periodic});
    Bytes nearPeriodic;
    for (int i = 0; i < 6; ++i) nearPeriodic.insert(nearPeriodic.end(), block.begin(), block.end() - 1 - (i % 2));
    cases.push_back({"period 4095/4094", nearPeriodic});
    // Random data with copied chunks of random length and age.
    std::mt19937 generator(12);
    Bytes mixed = RandomBytes(5000, 13);
    while (mixed.size() < 250000) {
        const std::size_t back = 1 + generator() % std::min<std::size_t>(mixed.size(), 5000);
        const std::size_t length = 1 + generator() % 40;
        for (std::size_t i = 0; i < length; ++i) mixed.push_back(mixed[mixed.size() - back]);
        if (generator() % 3 == 0) mixed.push_back(static_cast<std::uint8_t>(generator()));
    }
    cases.push_back({"copied chunks", mixed});
    return cases;
}

TEST(LzssEncode, DecodesBackWhateverTheDecoderRingHolds) {
    const Bytes randomRing = RandomBytes(kLzssRingSize, 77);
    const Bytes ffRing(kLzssRingSize, 0xFF);
    for (const auto& c : RoundTripCases()) {
        const Bytes stream = Encode(c.input);
        ASSERT_LE(static_cast<std::int64_t>(stream.size()), LzssWorstCase(static_cast<std::int64_t>(c.input.size())))
            << c.name;
        EXPECT_EQ(Decode(stream, c.input.size()), c.input) << c.name;
        EXPECT_EQ(Decode(stream, c.input.size(), randomRing.data()), c.input) << c.name;
        EXPECT_EQ(Decode(stream, c.input.size(), ffRing.data()), c.input) << c.name;
    }
}

TEST(LzssEncode, EqualsThePlainTranscriptionByteForByte) {
    auto reference = std::make_unique<reference::ReferenceLzss>();
    for (const auto& c : RoundTripCases()) EXPECT_TRUE(Encode(c.input) == reference->encode(c.input)) << c.name;
    // Many short random inputs over small alphabets: plenty of equally long
    // candidates, so the tie rules decide the bytes.
    std::mt19937 generator(81);
    for (int round = 0; round < 400; ++round) {
        const std::size_t length = 1 + generator() % 3000;
        const unsigned alphabet = 1 + generator() % 4;
        Bytes input(length);
        for (auto& b : input) b = static_cast<std::uint8_t>(0x20 + generator() % alphabet);
        ASSERT_EQ(Encode(input), reference->encode(input)) << "round " << round;
    }
}

TEST(LzssEncode, CompressesFlatDataWell) {
    // 18 bytes per 2-byte pair, 8 pairs per 17-byte group.
    const Bytes stream = Encode(Bytes(1314144, 0xFF));
    EXPECT_LT(stream.size(), 1314144u / 8);
}

TEST(LzssEncodeBounded, EqualsTheUnboundedStreamWhenItFits) {
    for (const Bytes& input : {RandomBytes(10000, 21), Bytes(100000, 0x00), FramebufferLike(300, 200, 22)}) {
        const Bytes expected = Encode(input);
        const std::size_t worst = static_cast<std::size_t>(LzssWorstCase(static_cast<std::int64_t>(input.size())));
        for (std::size_t capacity : {expected.size(), expected.size() + 1, worst, worst + 7}) {
            Bytes out(capacity + kGuardLength, kGuard);
            std::int32_t length = -1;
            ASSERT_TRUE(
                LzssEncodeBounded(input.data(), static_cast<std::int32_t>(input.size()), out.data(), capacity, length))
                << capacity;
            ASSERT_EQ(static_cast<std::size_t>(length), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << capacity;
            EXPECT_TRUE(std::all_of(out.begin() + length, out.end(), [](std::uint8_t b) { return b == kGuard; }));
        }
    }
}

TEST(LzssEncodeBounded, RefusesWithoutWritingPastTheCapacity) {
    for (const Bytes& input : {RandomBytes(10000, 31), Bytes(100000, 0x00), BytesOf("abc")}) {
        const std::size_t needed = Encode(input).size();
        for (std::size_t capacity : {needed - 1, needed / 2, std::size_t{1}, std::size_t{0}}) {
            Bytes out(capacity + kGuardLength, kGuard);
            std::int32_t length = -1;
            EXPECT_FALSE(
                LzssEncodeBounded(input.data(), static_cast<std::int32_t>(input.size()), out.data(), capacity, length))
                << capacity;
            EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(capacity), out.end(), [](std::uint8_t b) {
                return b == kGuard;
            })) << capacity;
        }
    }
}

TEST(LzssEncodeBounded, EmptyInputFitsAndKeepsTheLength) {
    std::uint8_t out[4] = {kGuard, kGuard, kGuard, kGuard};
    std::int32_t length = 77;
    EXPECT_TRUE(LzssEncodeBounded(out, 0, out, 0, length));
    EXPECT_EQ(length, 77);
    EXPECT_EQ(out[0], kGuard);
}

TEST(LzssDecode, RepeatsAPatternFromThePairItWrites) {
    LzssDecodeResult result;
    EXPECT_EQ(Decode({0x01, 'a', 0xEE, 0xF6}, 10, nullptr, &result), Bytes(10, 'a'));
    EXPECT_FALSE(result.outputFull);
    EXPECT_EQ(result.consumed, 4u);
}

TEST(LzssDecode, RingPositionsWrap) {
    // Position 4095, length 18: the zero at 4095 of a fresh ring, then the
    // spaces from position 0 on.
    Bytes expected(18, 0x20);
    expected[0] = 0x00;
    EXPECT_EQ(Decode({0x00, 0xFF, 0xFF}, 100), expected);
}

struct HostileCase {
    const char* name;
    Bytes stream;
    std::size_t produced;
    bool truncatedItem;
};

TEST(LzssDecode, StopsSafelyAtTheEndOfTheStream) {
    const HostileCase cases[] = {
        {"empty", {}, 0, false},
        {"flag byte only", {0xFF}, 0, false},
        {"lone pair byte", {0x00, 0x12}, 0, true},
        {"pair, literal, then lone pair byte", {0x02, 0x00, 0x00, 'x', 0x12}, 4, true},
        {"mid-group end", {0xFF, 'a', 'b'}, 2, false},
        {"zero flags, one pair", {0x00, 0x00, 0x00}, 3, false},
    };
    for (const auto& c : cases) {
        LzssDecodeResult result;
        Decode(c.stream, 64, nullptr, &result);
        EXPECT_EQ(result.produced, c.produced) << c.name;
        EXPECT_EQ(result.truncatedItem, c.truncatedItem) << c.name;
        EXPECT_EQ(result.consumed, c.stream.size()) << c.name;
        EXPECT_FALSE(result.outputFull) << c.name;
    }
}

TEST(LzssDecode, TruncatedStreamsGiveAPrefixOfTheInput) {
    const Bytes input = Concat(LowEntropy(3000, 51), RandomBytes(300, 52));
    const Bytes stream = Encode(input);
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        LzssDecodeResult result;
        const Bytes out = Decode(part, input.size(), nullptr, &result);
        ASSERT_TRUE(std::equal(out.begin(), out.end(), input.begin())) << cut;
        ASSERT_FALSE(result.outputFull) << cut;
        ASSERT_EQ(result.consumed, cut) << cut;
    }
}

TEST(LzssDecode, NeverWritesPastASmallOutput) {
    const Bytes input = LowEntropy(5000, 61);
    const Bytes stream = Encode(input);
    for (std::size_t capacity : {0u, 1u, 2u, 17u, 18u, 19u, 2500u, 4999u}) {
        LzssDecodeResult result;
        const Bytes out = Decode(stream, capacity, nullptr, &result);
        EXPECT_EQ(out, Bytes(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(capacity))) << capacity;
        EXPECT_TRUE(result.outputFull) << capacity;
    }
    LzssDecodeResult exact;
    EXPECT_EQ(Decode(stream, input.size(), nullptr, &exact), input);
    EXPECT_FALSE(exact.outputFull);
    EXPECT_EQ(exact.consumed, stream.size());
}

TEST(LzssDecode, RandomStreamsStayInBounds) {
    std::mt19937 generator(71);
    for (int round = 0; round < 3000; ++round) {
        const Bytes stream = RandomBytes(generator() % 300, static_cast<std::uint32_t>(generator()));
        const std::size_t capacity = generator() % 80;
        LzssDecodeResult result;
        Decode(stream, capacity, nullptr, &result);  // checks the guard bytes
        ASSERT_LE(result.produced, capacity);
    }
}

}  // namespace
}  // namespace tavolet
