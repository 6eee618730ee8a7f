/*
 * Tests the LZSS decoder and both encoders on arbitrary bytes. The input is first decoded as if it
 * were a stream, then encoded, decoded again and compared. Output buffers whose bounds are under
 * test carry a tail of guard bytes, which must be unchanged after the call.
 */
#include "fuzz/FuzzCheck.h"
#include "output/Lzss.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxInput = 1 << 16;
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

bool GuardIntact(const std::vector<std::uint8_t>& buffer, std::size_t from) {
    return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(from), buffer.end(),
                       [](std::uint8_t b) { return b == kGuard; });
}

// Any bytes as a stream: the decoder stays inside both buffers.
void DecodeAsStream(const std::uint8_t* data, std::size_t size) {
    // The capacity runs from 1 to 5000 and follows from the input size, so a finding can be
    // repeated: size 5000 gives 1, size 5001 gives 2.
    const std::size_t capacity = 1 + (size % 5000);
    std::vector<std::uint8_t> output(capacity + kGuardBytes, kGuard);
    const auto result = tavolet::LzssDecode(data, size, output.data(), capacity);
    FUZZ_CHECK(result.produced <= capacity);
    FUZZ_CHECK(result.consumed <= size);
    FUZZ_CHECK(GuardIntact(output, capacity));
}

// Any bytes as input: encoding round-trips, stays in its bound, and the
// bounded encoder either gives the same stream or refuses without overrun.
void RoundTrip(const std::uint8_t* data, std::size_t size) {
    const auto n = static_cast<std::int32_t>(std::min(size, kMaxInput));
    // Empty input stops here because the ring and the capacity below read data[0] and divide by
    // size.
    if (n == 0) return;
    const auto worst = static_cast<std::size_t>(tavolet::LzssWorstCase(n));
    std::vector<std::uint8_t> stream(worst + kGuardBytes, kGuard);
    // The start value fails the check below, so the encoder has to set the length itself.
    std::int32_t streamLength = -7;
    tavolet::LzssEncode(data, n, stream.data(), streamLength);
    FUZZ_CHECK(streamLength >= 2 && static_cast<std::size_t>(streamLength) <= worst);
    FUZZ_CHECK(GuardIntact(stream, worst));

    // Whatever the decoder's ring holds at the start, the input comes back.
    std::vector<std::uint8_t> ring(tavolet::kLzssRingSize, data[0]);
    // Mixing in the index keeps the ring from being uniform even when the input is one repeated
    // byte.
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint8_t>(data[i % size] ^ i);
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(n));
    const auto result = tavolet::LzssDecode(stream.data(), static_cast<std::size_t>(streamLength), decoded.data(),
                                            decoded.size(), ring.data());
    FUZZ_CHECK(result.produced == static_cast<std::size_t>(n));
    FUZZ_CHECK(result.consumed == static_cast<std::size_t>(streamLength));
    FUZZ_CHECK(std::memcmp(decoded.data(), data, decoded.size()) == 0);

    // The first byte scales the capacity from nothing to the full worst case: with a worst case of
    // 100, byte 51 gives 20 and byte 255 gives 100. Both outcomes of the bounded encoder are
    // reached this way.
    const std::size_t capacity = static_cast<std::size_t>(data[0]) * worst / 255;
    std::vector<std::uint8_t> bounded(capacity + kGuardBytes, kGuard);
    std::int32_t boundedLength = 0;
    const bool fits = tavolet::LzssEncodeBounded(data, n, bounded.data(), capacity, boundedLength);
    FUZZ_CHECK(GuardIntact(bounded, capacity));
    // Refusing is right only when the full stream is longer than the capacity; a stream of exactly
    // that length must fit.
    FUZZ_CHECK(fits == (static_cast<std::size_t>(streamLength) <= capacity));
    if (fits) {
        FUZZ_CHECK(boundedLength == streamLength);
        FUZZ_CHECK(std::memcmp(bounded.data(), stream.data(), static_cast<std::size_t>(streamLength)) == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodeAsStream(data, size);
    RoundTrip(data, size);
    return 0;
}
