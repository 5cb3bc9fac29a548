#pragma once
// A CPU-side picture: 32-bit ARGB pixels (0xAARRGGBB, straight alpha), rows from the top down.
// Frames read back from a RenderDevice and procedural sprites use it; it also loads and saves PNG.

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Status.h"

namespace platform {

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

/// Memory for pixels that starts zeroed without being touched: calloc hands big blocks out as
/// the system's zero pages, so a large picture (a glyph atlas, a frame) costs time and memory
/// only where it is drawn. Value-initialised elements are left as calloc made them.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (void* p = std::calloc(n, sizeof(T))) {
            return static_cast<T*>(p);
        }
        throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
    template <class U>
    void construct(U*) noexcept {}  // already zero
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const = default;
};

class Image {
public:
    Image() = default;
    /// A transparent image; sizes below 0 are taken as 0.
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    /// Row 0 is the top row. Out-of-range coordinates read as transparent black.
    Pixel At(int x, int row) const;
    void Set(int x, int row, Pixel p);
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    /// Bytes from one row to the next.
    int pitch() const { return width_ * 4; }

    /// Writes the image as PNG. Failures are logged and returned.
    Status SavePng(const std::string& path) const;
    /// Reads a PNG. Failures are logged and returned.
    static Result<Image> Load(const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    // Never resized: a vector shrunk and grown again would keep old pixels (see ZeroedAllocator).
    std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>> pixels_;
};

}  // namespace platform
