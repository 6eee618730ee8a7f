#include "output/Sha256.h"

#include "OutputTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

using testsupport::Bytes;
using testsupport::BytesOf;

struct KnownDigest {
    std::string message;
    const char* hex;
};

// The published test vectors, with lengths on both sides of the padding's
// block boundary.
TEST(Sha256Test, KnownVectors) {
    const std::vector<KnownDigest> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    };
    for (const KnownDigest& c : cases) EXPECT_EQ(Sha256Hex(BytesOf(c.message)), c.hex) << c.message.size();
}

TEST(Sha256Test, PiecesGiveTheWholeDigest) {
    const Bytes message = testsupport::RandomBytes(1000, 25);
    const std::string whole = Sha256Hex(message);
    for (const std::size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 300u}) {
        Sha256 digest;
        for (std::size_t at = 0; at < message.size(); at += piece) {
            digest.update(std::span<const std::uint8_t>(message).subspan(at, std::min(piece, message.size() - at)));
        }
        EXPECT_EQ(digest.hexDigest(), whole) << piece;
    }
}

}  // namespace
}  // namespace tavolet
