#pragma once
// Where our rasteriser draws: an off-screen frame (headless) or a window's surface, which is
// shown by copying only the rectangles that changed.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <span>

namespace platform {

class Window;

/// A pixel rectangle, rows from the top.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// 32-bit 0xAARRGGBB pixels, rows from the top, `pitch` bytes apart.
struct RasterBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class RasterTarget {
public:
    virtual ~RasterTarget() = default;
    /// The buffer to draw the next frame into (a window's may move after a resize).
    virtual RasterBuffer Begin() = 0;
    /// Current size in pixels.
    virtual glm::ivec2 Size() const = 0;
    /// Takes a new size (an off-screen frame only; a window's surface follows the window):
    /// false when this target cannot.
    virtual bool Resize(glm::ivec2 /*pixels*/) { return false; }
    /// Shows the rectangles of the frame drawn into the buffer (a no-op off screen).
    virtual void Show(std::span<const PixelRect> damaged) = 0;
    virtual bool headless() const = 0;
};

/// A frame in memory.
std::unique_ptr<RasterTarget> MakeOffscreenTarget(int width, int height);
/// The window's surface (X11: shared memory, no GL; in a page, its canvas through a 2D context);
/// null with the reason logged when there is none. The window must outlive the target.
std::unique_ptr<RasterTarget> MakeWindowSurfaceTarget(Window& window);

}  // namespace platform
