#include "output/Md5.h"

#include "OutputTestSupport.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Bytes;
using testsupport::BytesOf;
using testsupport::OpenSslMd5Hex;
using testsupport::RandomBytes;

std::string HexOf(const std::uint8_t digest[16]) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < 16; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// Digest of `message` handed over in pieces of the given lengths (the last
// piece takes the rest).
std::string DigestInPieces(const Bytes& message, const std::vector<std::size_t>& pieces) {
    Md5Context context;
    Md5Init(context);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        Md5Update(context, message.data() + at, static_cast<std::uint32_t>(piece));
        at += piece;
    }
    Md5Update(context, message.data() + at, static_cast<std::uint32_t>(message.size() - at));
    std::uint8_t digest[16];
    Md5Final(digest, context);
    return HexOf(digest);
}

struct RfcCase {
    const char* message;
    const char* digest;
};

TEST(Md5, MatchesTheRfc1321Suite) {
    const RfcCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        const Bytes message = BytesOf(c.message);
        EXPECT_EQ(DigestInPieces(message, {}), c.digest) << '"' << c.message << '"';
        EXPECT_EQ(Md5Hex(message.data(), message.size()), c.digest) << '"' << c.message << '"';
    }
}

TEST(Md5, EmptyMessageWithoutAnyUpdate) {
    Md5Context context;
    Md5Init(context);
    std::uint8_t digest[16];
    Md5Final(digest, context);
    EXPECT_EQ(HexOf(digest), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, LengthsAroundThePaddingBoundaryMatchOpenSsl) {
    // 55 bytes leave room for padding and length in the last block; 56 to 63
    // need a second one.
    for (std::size_t length : {55u, 56u, 57u, 62u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u}) {
        const Bytes message = RandomBytes(length, static_cast<std::uint32_t>(length));
        EXPECT_EQ(DigestInPieces(message, {}), OpenSslMd5Hex(message.data(), message.size())) << length;
    }
    for (std::size_t length = 0; length <= 300; ++length) {
        const Bytes message(length, 0x61);
        ASSERT_EQ(Md5Hex(message.data(), message.size()), OpenSslMd5Hex(message.data(), message.size())) << length;
    }
}

TEST(Md5, SplitsAtAndNextToBlockBoundariesGiveTheSameDigest) {
    const Bytes message = RandomBytes(1000, 7);
    const std::string expected = OpenSslMd5Hex(message.data(), message.size());
    const std::vector<std::vector<std::size_t>> splits = {
        {0, 0, 0},     {1, 1, 1, 1},   {63, 1}, {64, 64}, {63, 64, 65}, {65, 63, 0, 64}, {0, 64, 0, 63},
        {128, 0, 127}, {1, 63, 1, 63}, {999},   {1000},   {55, 1, 8},   {56, 8},         {62, 2, 64},
    };
    for (const auto& split : splits) {
        EXPECT_EQ(DigestInPieces(message, split), expected) << ::testing::PrintToString(split);
    }
}

TEST(Md5, RandomSplitsMatchOpenSsl) {
    std::mt19937 generator(20240601);
    const std::size_t pieceKinds[] = {0, 1, 63, 64, 65};
    for (int round = 0; round < 300; ++round) {
        const std::size_t length = generator() % 2000;
        const Bytes message = RandomBytes(length, static_cast<std::uint32_t>(generator()));
        std::vector<std::size_t> pieces;
        std::size_t used = 0;
        while (used < length) {
            std::size_t piece = generator() % 2 ? pieceKinds[generator() % 5] : generator() % 200;
            if (piece > length - used) piece = length - used;
            pieces.push_back(piece);
            used += piece;
        }
        ASSERT_EQ(DigestInPieces(message, pieces), OpenSslMd5Hex(message.data(), message.size()))
            << "round " << round << " length " << length;
    }
}

TEST(Md5, LargeBufferMatchesOpenSsl) {
    const Bytes message = RandomBytes(3 * 1024 * 1024 + 17, 99);
    EXPECT_EQ(Md5Hex(message.data(), message.size()), OpenSslMd5Hex(message.data(), message.size()));
}

TEST(Md5, BitCountCarriesIntoTheHighWord) {
    Md5Context context{};
    Md5Init(context);
    context.bitCount[0] = 0xFFFFFFF8u;  // one byte short of 2^32 bits
    const std::uint8_t two[2] = {1, 2};
    Md5Update(context, two, 2);
    EXPECT_EQ(context.bitCount[0], 8u);
    EXPECT_EQ(context.bitCount[1], 1u);

    Md5Init(context);
    Md5Update(context, two, 0);
    EXPECT_EQ(context.bitCount[0], 0u);
    EXPECT_EQ(context.bitCount[1], 0u);
}

TEST(Md5, HexIsLowerCaseAndThirtyTwoCharacters) {
    const Bytes message = BytesOf("The quick brown fox jumps over the lazy dog");
    const std::string hex = Md5Hex(message.data(), message.size());
    EXPECT_EQ(hex, "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(hex.size(), 32u);
}

}  // namespace
}  // namespace tavolet
