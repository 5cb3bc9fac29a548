#pragma once
// The 2D renderer behind everything drawn: a window's SDL renderer (accelerated with vsync where
// available, software otherwise) or a headless one (our SoftwareRasterizer drawing into an
// off-screen surface; needs no video subsystem and no display).
//
// Supports: gradient and plain clears, textured tinted quads with any four corners (so the
// orthographic image of a 3D-rotated quad is exact), polylines with varying width and colour,
// textures from CPU images, frame read-back and PNG screenshots.
// Does not: anti-alias geometry edges (procedural sprites carry soft alpha edges instead),
// render to textures, clip.
//
// Coordinates: screen pixels with the origin at the bottom-left corner and y growing upwards.
// Frame order: Clear/ClearGradient, Draw..., then ReadPixels/SavePng if wanted, then Present.
// Consecutive draws with the same texture are batched into one SDL_RenderGeometry call (headless:
// drawn at once, but counted in batches alike).

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Status.h"
#include "platform/render/Image.h"

namespace platform {

class Window;

/// A texture owned by a RenderDevice. Index 0 means "no texture" (untextured geometry).
struct TextureId {
    std::uint32_t index = 0;
    bool valid() const { return index != 0; }
    bool operator==(const TextureId&) const = default;
};

/// One textured quad: corners in screen pixels (y up), two triangles (0,1,2) and (0,2,3).
/// Texture coordinates have v = 0 at the texture's top row. The texel colour is multiplied by
/// `tint` (alpha included). An untextured quad (texture 0) is filled with `tint`.
struct QuadDraw {
    TextureId texture;
    /// Default order: bottom-left, bottom-right, top-right, top-left.
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uvs{glm::vec2{0, 1}, glm::vec2{1, 1}, glm::vec2{1, 0},
                                 glm::vec2{0, 0}};
    Color tint;

    /// An axis-aligned quad from `min` to `max` (pixels) showing the texture rect uvMin..uvMax
    /// (uvMin is the top-left texel corner).
    static QuadDraw Rect(TextureId texture, glm::vec2 min, glm::vec2 max, Color tint,
                         glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
};

/// How the drawing went since the last Clear: for benchmarks and tests.
struct FrameStats {
    int geometryCalls = 0;  ///< batches: SDL_RenderGeometry calls (headless: texture runs)
    int quads = 0;          ///< quads submitted
    int polylines = 0;
};

class RenderDevice {
public:
    /// Renderer for a window: accelerated with vsync where available, else accelerated, else
    /// software. The window must outlive the device.
    static Result<RenderDevice> CreateForWindow(Window& window);
    /// Software renderer drawing into an off-screen surface of the given pixel size. `density`
    /// is what PixelDensity reports (pixels per density-independent point). No display needed.
    static Result<RenderDevice> CreateHeadless(int pixelWidth, int pixelHeight,
                                               float density = 1.0f);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool headless() const;
    /// Renderer name as SDL reports it ("software", "opengl", ...).
    std::string RendererName() const;
    /// Current output size in pixels (follows window resizes).
    glm::ivec2 PixelSize() const;
    int PixelWidth() const { return PixelSize().x; }
    int PixelHeight() const { return PixelSize().y; }
    /// Drawable pixels per window point (headless: as given at creation).
    float PixelDensity() const;

    /// Uploads an image as a new texture (headless: keeps a CPU copy), alpha blending. Axis-aligned
    /// quads sample it bilinearly, others at the nearest texel (as SDL's software renderer does;
    /// a GPU renderer filters all linearly). Returns an invalid id on failure (logged).
    TextureId CreateTexture(const Image& image);
    /// Replaces the pixels of a rectangle of a texture (x, row from the top-left) with `image`.
    Status UpdateTexture(TextureId texture, int x, int row, const Image& image);
    void DestroyTexture(TextureId texture);
    /// Texture size in pixels, (0, 0) for an unknown id.
    glm::ivec2 TextureSize(TextureId texture) const;

    void Clear(Color color);
    /// Fills the frame with a vertical gradient from `top` to `bottom`.
    void ClearGradient(Color top, Color bottom);

    void DrawQuad(const QuadDraw& quad);
    void DrawQuads(std::span<const QuadDraw> quads);
    /// A strip through `points` (pixels, y up) whose width and colour go linearly, by length,
    /// from the start values to the end values. Fewer than two distinct points draw nothing.
    void DrawPolyline(std::span<const glm::vec2> points, float startWidth, float endWidth,
                      Color startColor, Color endColor);

    /// Submits batched geometry to SDL. Read-back and Present call it themselves.
    void Flush();
    /// Reads the frame drawn so far (call before Present: a window's back buffer is undefined
    /// after it).
    Result<Image> ReadPixels();
    /// ReadPixels and write it as PNG.
    Status SavePng(const std::string& path);
    /// Shows the frame (headless: only flushes).
    void Present();

    const FrameStats& stats() const { return stats_; }

private:
    struct Impl;
    explicit RenderDevice(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace platform
