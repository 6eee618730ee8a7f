#include "output/Lzss.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <mutex>

namespace tavolet {
namespace {

constexpr int kRingMask = kLzssRingSize - 1;
constexpr int kLongestMatch = 18;
constexpr int kShortestPair = 3;
constexpr int kFirstCodingPosition = kLzssRingSize - kLongestMatch;  // 4078
constexpr int kMirrorLength = kLongestMatch - 1;                     // 17
constexpr int kEmpty = kLzssRingSize;                                // 4096: no node
constexpr int kFirstRoot = kLzssRingSize + 1;                        // 4097 + first byte
constexpr int kGroupCapacity = 1 + 8 * 2;

// Search trees over the 18-byte strings of the ring. Node p (0..4095) is the
// string at ring position p; root 4097 + v leads to the strings whose first
// byte is v. Slot 4096 absorbs writes through empty links and is never read.
struct EncoderState {
    std::uint8_t ring[kLzssRingSize + kMirrorLength];
    int left[kLzssRingSize + 1];
    int right[kLzssRingSize + 1 + 256];
    int parent[kLzssRingSize + 1];
    int matchPosition;
    int matchLength;
};

EncoderState sharedState;
std::mutex sharedStateMutex;

void Reset(EncoderState& st) {
    std::fill(st.right + kFirstRoot, st.right + kFirstRoot + 256, kEmpty);
    std::fill(st.parent, st.parent + kLzssRingSize, kEmpty);
    std::memset(st.ring, 0x20, kFirstCodingPosition);
    std::memset(st.ring + kFirstCodingPosition, 0, sizeof st.ring - kFirstCodingPosition);
}

std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Index (0..7) of the first byte in memory order where two 8-byte loads differ.
int FirstDifferentByte(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t diff = a ^ b;
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(diff) / 8;
    else
        return std::countl_zero(diff) / 8;
}

// Compares bytes 1..17 of the strings at `key` and `other`. Returns the count
// of equal leading bytes including byte 0 (1..18); `order` gets the
// difference of the first unequal pair, 0 when all are equal. Both strings
// lie inside the ring with its mirror, so the loads stay in bounds.
inline int MatchingPrefix(const std::uint8_t* key, const std::uint8_t* other, int& order) {
    std::uint64_t a = Load64(key + 1), b = Load64(other + 1);
    if (a != b) {
        const int k = 1 + FirstDifferentByte(a, b);
        order = key[k] - other[k];
        return k;
    }
    a = Load64(key + 9);
    b = Load64(other + 9);
    if (a != b) {
        const int k = 9 + FirstDifferentByte(a, b);
        order = key[k] - other[k];
        return k;
    }
    order = key[17] - other[17];
    return order != 0 ? 17 : kLongestMatch;
}

// Enters node r and leaves the longest earlier match in matchPosition /
// matchLength. An equal 18-byte string already present is replaced by r.
void InsertNode(EncoderState& st, int r) {
    int* const left = st.left;
    int* const right = st.right;
    int* const parent = st.parent;
    const std::uint8_t* const key = st.ring + r;

    left[r] = right[r] = kEmpty;
    int bestLength = 0;
    int bestPosition = st.matchPosition;
    int order = 1;
    int p = kFirstRoot + key[0];
    for (;;) {
        int* const link = order >= 0 ? &right[p] : &left[p];
        if (*link == kEmpty) {
            *link = r;
            parent[r] = p;
            st.matchLength = bestLength;
            st.matchPosition = bestPosition;
            return;
        }
        p = *link;
        const int equal = MatchingPrefix(key, st.ring + p, order);
        if (equal > bestLength) {  // ties keep the earlier candidate
            bestPosition = p;
            bestLength = equal;
            if (equal == kLongestMatch) break;
        }
    }

    parent[r] = parent[p];
    left[r] = left[p];
    right[r] = right[p];
    parent[left[p]] = r;
    parent[right[p]] = r;
    if (right[parent[p]] == p)
        right[parent[p]] = r;
    else
        left[parent[p]] = r;
    parent[p] = kEmpty;
    st.matchLength = bestLength;
    st.matchPosition = bestPosition;
}

void DeleteNode(EncoderState& st, int p) {
    int* const left = st.left;
    int* const right = st.right;
    int* const parent = st.parent;
    if (parent[p] == kEmpty) return;

    int q;
    if (right[p] == kEmpty) {
        q = left[p];
    } else if (left[p] == kEmpty) {
        q = right[p];
    } else {
        q = left[p];
        if (right[q] != kEmpty) {
            do q = right[q];
            while (right[q] != kEmpty);
            right[parent[q]] = left[q];
            parent[left[q]] = parent[q];
            left[q] = left[p];
            parent[left[p]] = q;
        }
        right[q] = right[p];
        parent[right[p]] = q;
    }
    parent[q] = parent[p];
    // A root has only a right link, so the left link is never a root's.
    if (right[parent[p]] == p)
        right[parent[p]] = q;
    else
        left[parent[p]] = q;
    parent[p] = kEmpty;
}

// Where finished groups go. Both sinks copy whole groups; the bounded one
// refuses a group that would not fit and then writes nothing more.
struct UncheckedSink {
    std::uint8_t* out;
    std::size_t written = 0;
    bool put(const std::uint8_t* group, std::size_t length) {
        std::memcpy(out + written, group, length);
        written += length;
        return true;
    }
};

struct BoundedSink {
    std::uint8_t* out;
    std::size_t capacity;
    std::size_t written = 0;
    bool put(const std::uint8_t* group, std::size_t length) {
        if (length > capacity - written) return false;
        std::memcpy(out + written, group, length);
        written += length;
        return true;
    }
};

// Encodes a non-empty input. False when the sink refused a group.
template <class Sink>
bool EncodeInto(EncoderState& st, const std::uint8_t* input, std::int32_t inputLength, Sink& sink) {
    Reset(st);
    std::uint8_t group[kGroupCapacity];
    group[0] = 0;
    int groupLength = 1;
    unsigned flagBit = 1;

    int s = 0;
    int r = kFirstCodingPosition;
    const std::uint8_t* next = input;
    const std::uint8_t* const end = input + inputLength;

    int len = static_cast<int>(std::min<std::int64_t>(kLongestMatch, inputLength));
    std::memcpy(st.ring + r, next, static_cast<std::size_t>(len));
    next += len;
    st.matchPosition = 0;
    InsertNode(st, r);

    do {
        if (st.matchLength > len) st.matchLength = len;
        if (st.matchLength < kShortestPair) {
            st.matchLength = 1;
            group[0] |= static_cast<std::uint8_t>(flagBit);
            group[groupLength++] = st.ring[r];
        } else {
            group[groupLength++] = static_cast<std::uint8_t>(st.matchPosition);
            group[groupLength++] =
                static_cast<std::uint8_t>(((st.matchPosition >> 4) & 0xF0) | (st.matchLength - kShortestPair));
        }
        flagBit <<= 1;
        if (flagBit == 0x100) {
            if (!sink.put(group, static_cast<std::size_t>(groupLength))) return false;
            group[0] = 0;
            groupLength = 1;
            flagBit = 1;
        }

        const int coded = st.matchLength;
        int i = 0;
        for (; i < coded && next != end; ++i) {
            const std::uint8_t c = *next++;
            DeleteNode(st, s);
            st.ring[s] = c;
            if (s < kMirrorLength) st.ring[kLzssRingSize + s] = c;
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            InsertNode(st, r);
        }
        for (; i < coded; ++i) {
            DeleteNode(st, s);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            if (--len != 0) InsertNode(st, r);
        }
    } while (len > 0);

    if (groupLength > 1) return sink.put(group, static_cast<std::size_t>(groupLength));
    return true;
}

}  // namespace

void LzssEncode(const std::uint8_t* input, std::int32_t inputLength, std::uint8_t* output,
                std::int32_t& outputLength) {
    if (inputLength <= 0) return;
    std::lock_guard lock(sharedStateMutex);
    UncheckedSink sink{output};
    EncodeInto(sharedState, input, inputLength, sink);
    outputLength = static_cast<std::int32_t>(sink.written);
}

bool LzssEncodeBounded(const std::uint8_t* input, std::int32_t inputLength, std::uint8_t* output,
                       std::size_t outputCapacity, std::int32_t& outputLength) {
    if (inputLength <= 0) return true;
    // The stream length is reported in 32 bits.
    const std::size_t capacity = std::min<std::size_t>(outputCapacity, INT32_MAX);
    std::lock_guard lock(sharedStateMutex);
    std::size_t written = 0;
    if (static_cast<std::uint64_t>(LzssWorstCase(inputLength)) <= capacity) {
        UncheckedSink sink{output};
        EncodeInto(sharedState, input, inputLength, sink);
        written = sink.written;
    } else {
        BoundedSink sink{output, capacity};
        if (!EncodeInto(sharedState, input, inputLength, sink)) return false;
        written = sink.written;
    }
    outputLength = static_cast<std::int32_t>(written);
    return true;
}

LzssDecodeResult LzssDecode(const std::uint8_t* stream, std::size_t streamLength, std::uint8_t* output,
                            std::size_t outputCapacity, const std::uint8_t* initialRing) {
    std::uint8_t ring[kLzssRingSize];
    if (initialRing != nullptr) {
        std::memcpy(ring, initialRing, sizeof ring);
    } else {
        std::memset(ring, 0x20, kFirstCodingPosition);
        std::memset(ring + kFirstCodingPosition, 0, sizeof ring - kFirstCodingPosition);
    }
    int r = kFirstCodingPosition;

    LzssDecodeResult result;
    std::size_t& in = result.consumed;
    std::size_t& out = result.produced;
    while (in < streamLength) {
        const unsigned flags = stream[in++];
        for (int item = 0; item < 8 && in < streamLength; ++item) {
            if (out == outputCapacity) {
                result.outputFull = true;
                return result;
            }
            if (flags & (1u << item)) {
                const std::uint8_t c = stream[in++];
                output[out++] = c;
                ring[r] = c;
                r = (r + 1) & kRingMask;
                continue;
            }
            if (streamLength - in < 2) {
                result.truncatedItem = true;
                in = streamLength;
                return result;
            }
            const int b0 = stream[in], b1 = stream[in + 1];
            in += 2;
            const int position = b0 | (b1 & 0xF0) << 4;
            const int length = (b1 & 0x0F) + kShortestPair;
            for (int k = 0; k < length; ++k) {
                if (out == outputCapacity) {
                    result.outputFull = true;
                    return result;
                }
                const std::uint8_t c = ring[(position + k) & kRingMask];
                output[out++] = c;
                ring[r] = c;
                r = (r + 1) & kRingMask;
            }
        }
    }
    return result;
}

}  // namespace tavolet
