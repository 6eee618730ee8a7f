#pragma once

#include <cstddef>
#include <cstdint>

namespace tavolet {

constexpr int kLzssRingSize = 4096;

// Largest stream LzssEncode writes for n input bytes: n + ceil(n / 8).
constexpr std::int64_t LzssWorstCase(std::int64_t n) { return n <= 0 ? 0 : n + (n + 7) / 8; }

// Compresses `input` into `output`, which must hold LzssWorstCase(inputLength)
// bytes. For an empty input (inputLength <= 0) nothing is written and
// `outputLength` keeps its value; otherwise it receives the stream length.
void LzssEncode(const std::uint8_t* input, std::int32_t inputLength, std::uint8_t* output, std::int32_t& outputLength);

// As LzssEncode, but never writes past output[outputCapacity - 1]. Returns
// false (with outputLength unspecified) when the stream would not fit.
bool LzssEncodeBounded(const std::uint8_t* input, std::int32_t inputLength, std::uint8_t* output,
                       std::size_t outputCapacity, std::int32_t& outputLength);

struct LzssDecodeResult {
    std::size_t produced = 0;    // bytes written to output
    std::size_t consumed = 0;    // stream bytes read
    bool outputFull = false;     // stopped because output was full with stream left
    bool truncatedItem = false;  // the stream ended inside an item (a lone pair byte)
};

// Decodes a stream. Stops at the end of the stream (also in mid-group) or
// when `outputCapacity` bytes were produced; never reads or writes out of
// bounds. `initialRing`, if given, supplies the ring's 4096 starting bytes
// instead of spaces at 0..4077 (tests use it to show a stream does not depend
// on them).
LzssDecodeResult LzssDecode(const std::uint8_t* stream, std::size_t streamLength, std::uint8_t* output,
                            std::size_t outputCapacity, const std::uint8_t* initialRing = nullptr);

}  // namespace tavolet
