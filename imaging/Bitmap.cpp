#include "imaging/Bitmap.h"

#include <algorithm>

namespace tavolet {

// A new vector's elements are zero: ZeroedAllocator hands out cleared memory.
Bitmap::Bitmap(int width, int height) { resize(width, height); }

void Bitmap::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
}

void Bitmap::assign(const Bitmap& other) {
    // A vector must not be assigned from its own iterators, so self-assignment returns first.
    if (this == &other) return;
    width_ = other.width_;
    height_ = other.height_;
    pixels_.assign(other.pixels_.begin(), other.pixels_.end());
}

}  // namespace tavolet
