#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace tavolet {

// Memory for pixels that is zero from the start and not written before use:
// a large fresh block comes from the system already zero, so its pages are
// first touched by whoever fills them (a decoder's threads, the render)
// instead of by a clearing pass over the whole picture.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        if (void* memory = std::calloc(count, sizeof(T))) return static_cast<T*>(memory);
        throw std::bad_alloc();
    }
    void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }
    // Elements are left as the memory has them: zero when new.
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) = default;
};

// 24-bit picture: rows top to bottom, three bytes per pixel in the order
// blue, green, red, no row padding.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);  // all pixels zero; negative sizes count as 0

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width_) * 3; }

    std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * rowBytes(); }
    const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * rowBytes(); }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    // Changes the size, keeping the allocation where it is large enough.
    // Pixel content afterwards is unspecified.
    void resize(int width, int height);
    // Becomes a copy of `other`, reusing this bitmap's allocation.
    void assign(const Bitmap& other);

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> pixels_;
};

}  // namespace tavolet
