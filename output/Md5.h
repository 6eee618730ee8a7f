#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavolet {

struct Md5Context {
    std::uint32_t state[4];
    std::uint32_t bitCount[2];  // low word first
    std::uint8_t block[64];
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const std::uint8_t* data, std::uint32_t length);
void Md5Final(std::uint8_t digest[16], Md5Context& context);

// 32 lower-case hex characters of the MD5 of `length` bytes (any length).
std::string Md5Hex(const std::uint8_t* data, std::size_t length);

}  // namespace tavolet
