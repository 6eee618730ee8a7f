#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tavolet {

// SHA-256 (FIPS 180-4) of bytes handed over in pieces of any length.
class Sha256 {
public:
    Sha256();
    void update(std::span<const std::uint8_t> data);
    // 64 lower-case hex characters; the object is spent afterwards.
    std::string hexDigest();

private:
    void compress(const std::uint8_t* block);

    std::uint32_t state_[8];
    std::uint64_t length_ = 0;  // bytes so far
    std::uint8_t block_[64];
    std::size_t used_ = 0;
};

// The digest of `data` as 64 lower-case hex characters.
std::string Sha256Hex(std::span<const std::uint8_t> data);

}  // namespace tavolet
