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

// One state for all calls, reset at each; the lock keeps calls from two
// threads from sharing it at the same time.
EncoderState sharedState;
std::mutex sharedStateMutex;

void Reset(EncoderState& st) {
    std::fill(st.right + kFirstRoot, st.right + kFirstRoot + 256, kEmpty);
    std::fill(st.parent, st.parent + kLzssRingSize, kEmpty);
    std::memset(st.ring, 0x20, kFirstCodingPosition);
    std::memset(st.ring + kFirstCodingPosition, 0, sizeof st.ring - kFirstCodingPosition);
}

// Eight bytes as one number whose order is the byte-by-byte order of the
// bytes (the first byte most significant).
inline std::uint64_t LoadOrdered64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__) || defined(__clang__)
        v = __builtin_bswap64(v);
#else
        v = (v >> 56) | ((v >> 40) & 0xFF00) | ((v >> 24) & 0xFF0000) | ((v >> 8) & 0xFF000000) |
            ((v << 8) & 0xFF00000000) | ((v << 24) & 0xFF0000000000) | ((v << 40) & 0xFF000000000000) | (v << 56);
#endif
    }
    return v;
}

// Count of equal leading bytes of two ordered words that differ (0..7).
inline int EqualLeadingBytes(std::uint64_t a, std::uint64_t b) { return std::countl_zero(a ^ b) >> 3; }

// Enters node r and leaves the longest earlier match in matchPosition /
// matchLength. An equal 18-byte string already present is replaced by r.
//
// Strings are compared at bytes 1..17 (byte 0 is the tree's) as two ordered
// 8-byte words and one byte; the key's words are loaded once. All strings lie
// inside the ring with its mirror, so no load leaves it.
void InsertNode(EncoderState& st, int r) {
    int* const left = st.left;
    int* const right = st.right;
    int* const parent = st.parent;
    const std::uint8_t* const ring = st.ring;
    const std::uint8_t* const key = ring + r;
    const std::uint64_t keyHead = LoadOrdered64(key + 1);

    left[r] = right[r] = kEmpty;
    int bestLength = 0;
    int bestPosition = st.matchPosition;
    bool greaterOrEqual = true;
    int p = kFirstRoot + key[0];
    for (;;) {
        int* const link = greaterOrEqual ? &right[p] : &left[p];
        if (*link == kEmpty) {
            *link = r;
            parent[r] = p;
            st.matchLength = bestLength;
            st.matchPosition = bestPosition;
            return;
        }
        p = *link;

        int equal;
        const std::uint64_t head = LoadOrdered64(ring + p + 1);
        if (head != keyHead) [[likely]] {
            equal = 1 + EqualLeadingBytes(keyHead, head);
            greaterOrEqual = keyHead > head;
        } else {
            const std::uint64_t keyTail = LoadOrdered64(key + 9);
            const std::uint64_t tail = LoadOrdered64(ring + p + 9);
            if (keyTail != tail) {
                equal = 9 + EqualLeadingBytes(keyTail, tail);
                greaterOrEqual = keyTail > tail;
            } else {
                equal = key[17] == ring[p + 17] ? kLongestMatch : 17;
                greaterOrEqual = key[17] >= ring[p + 17];
            }
        }
        // Ties keep the earlier candidate. Written without a branch: which
        // candidate wins is data-dependent and mispredicts often.
        const bool longer = equal > bestLength;
        bestPosition = longer ? p : bestPosition;
        bestLength = longer ? equal : bestLength;
        if (equal == kLongestMatch) break;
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

void LzssEncode(const std::uint8_t* input, std::int32_t inputLength, std::uint8_t* output, std::int32_t& outputLength) {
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
