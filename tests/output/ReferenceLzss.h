/*
 * Compresses a byte vector into groups of one flag byte and up to eight items, each a literal or a
 * two-byte match. encode() slides an 18-byte lookahead through a 4096-byte ring, while insert()
 * and remove() keep the ring's strings in binary search trees, one per first byte. insert() also
 * finds the match that encode() emits next.
 */
#pragma once

// A slow, plain transcription of the encoder: byte-by-byte comparisons, one
// step at a time, a fresh state per call. The tests hold the fast encoder to
// it byte for byte, so that tuning the fast one cannot change which of two
// equally long matches is emitted.

#include <cstdint>
#include <vector>

namespace tavolet::reference {

class ReferenceLzss {
public:
    std::vector<std::uint8_t> encode(const std::vector<std::uint8_t>& input) {
        std::vector<std::uint8_t> out;
        for (int v = 0; v < 256; ++v) right_[kRingSize + 1 + v] = kNil;
        for (int i = 0; i < kRingSize; ++i) parent_[i] = kNil;
        for (int i = 0; i < kRingSize - kMax; ++i) ring_[i] = 0x20;
        for (int i = kRingSize - kMax; i < kRingSize + kMax - 1; ++i) ring_[i] = 0;

        std::uint8_t group[17] = {0};
        int groupLength = 1;
        int mask = 1;
        // `r` is where the lookahead starts and `s` the slot overwritten next, always 18 ahead of
        // `r` modulo the ring size.
        int s = 0, r = kRingSize - kMax;
        std::size_t next = 0;
        int len = 0;
        for (; len < kMax && next < input.size(); ++len) ring_[r + len] = input[next++];
        if (len == 0) return out;
        insert(r);
        do {
            // Near the end of input, insert() also compares stale ring bytes behind the lookahead,
            // so the length is cut to what is left.
            if (matchLength_ > len) matchLength_ = len;
            if (matchLength_ <= 2) {
                matchLength_ = 1;
                group[0] |= static_cast<std::uint8_t>(mask);
                group[groupLength++] = ring_[r];
            } else {
                group[groupLength++] = static_cast<std::uint8_t>(matchPosition_ & 0xFF);
                // Twelve bits of ring position and four of length minus 3, covering 3 to 18. The
                // input "aaaa" gives 01 61 EE F0: literal 'a', then length 3 from position 0xFEE.
                group[groupLength++] = static_cast<std::uint8_t>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - 3));
            }
            mask <<= 1;
            if (mask == 0x100) {
                out.insert(out.end(), group, group + groupLength);
                group[0] = 0;
                groupLength = 1;
                mask = 1;
            }
            // Copied because each insert() below overwrites matchLength_.
            const int coded = matchLength_;
            int i = 0;
            for (; i < coded && next < input.size(); ++i) {
                remove(s);
                ring_[s] = input[next++];
                // The first 17 bytes are mirrored behind the ring, so comparisons of 18 bytes need
                // no wrapping.
                if (s < kMax - 1) ring_[s + kRingSize] = ring_[s];
                s = (s + 1) % kRingSize;
                r = (r + 1) % kRingSize;
                insert(r);
            }
            for (; i < coded; ++i) {
                remove(s);
                s = (s + 1) % kRingSize;
                r = (r + 1) % kRingSize;
                if (--len) insert(r);
            }
        } while (len > 0);
        if (groupLength > 1) out.insert(out.end(), group, group + groupLength);
        return out;
    }

private:
    static constexpr int kRingSize = 4096, kMax = 18, kNil = kRingSize;

    // Links `r` into its tree and records the longest match met on the way down.
    void insert(int r) {
        int cmp = 1;
        int p = kRingSize + 1 + ring_[r];
        left_[r] = right_[r] = kNil;
        matchLength_ = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right_[p] == kNil) {
                    right_[p] = r;
                    parent_[r] = p;
                    return;
                }
                p = right_[p];
            } else {
                if (left_[p] == kNil) {
                    left_[p] = r;
                    parent_[r] = p;
                    return;
                }
                p = left_[p];
            }
            int i = 1;
            cmp = 0;
            for (; i < kMax; ++i) {
                cmp = ring_[r + i] - ring_[p + i];
                if (cmp != 0) break;
            }
            // Strictly greater, so the first of equally long matches on the path wins. A full
            // match ends the search, and `r` then takes over the older node's place.
            if (i > matchLength_) {
                matchPosition_ = p;
                matchLength_ = i;
                if (i >= kMax) break;
            }
        }
        parent_[r] = parent_[p];
        left_[r] = left_[p];
        right_[r] = right_[p];
        // A missing child writes to the spare slot parent_[kNil], which saves a test.
        parent_[left_[p]] = r;
        parent_[right_[p]] = r;
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = r;
        else
            left_[parent_[p]] = r;
        parent_[p] = kNil;
    }

    // Unlinks `p`; with two children, the largest node of its left subtree takes its place.
    void remove(int p) {
        if (parent_[p] == kNil) return;
        int q;
        if (right_[p] == kNil) {
            q = left_[p];
        } else if (left_[p] == kNil) {
            q = right_[p];
        } else {
            q = left_[p];
            if (right_[q] != kNil) {
                while (right_[q] != kNil) q = right_[q];
                right_[parent_[q]] = left_[q];
                parent_[left_[q]] = parent_[q];
                left_[q] = left_[p];
                parent_[left_[p]] = q;
            }
            right_[q] = right_[p];
            parent_[right_[p]] = q;
        }
        parent_[q] = parent_[p];
        if (right_[parent_[p]] == p)
            right_[parent_[p]] = q;
        else
            left_[parent_[p]] = q;
        parent_[p] = kNil;
    }

    std::uint8_t ring_[kRingSize + kMax - 1];
    // Tree roots use only right_, so left_ needs no room for them.
    int left_[kRingSize + 1];
    int right_[kRingSize + 257];
    int parent_[kRingSize + 1];
    int matchPosition_ = 0;
    int matchLength_ = 0;
};

}  // namespace tavolet::reference
