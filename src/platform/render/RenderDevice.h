#pragma once
// The 2D device behind everything drawn, one interface with three back ends: SDL's renderer in a
// desktop window (a GPU), our own WebGL one in a web page, and our own SoftwareRasterizer
// drawing into an off-screen frame (headless) or straight into the window's surface (a window
// without a GPU, where SDL's OpenGL renderer would be Mesa's software GL at many times the
// cost). The factories choose.
//
// Supports: gradient and plain clears, textured tinted quads with any four corners (so the
// orthographic image of a 3D-rotated quad is exact), polylines with varying width and colour,
// textures from CPU images, frame read-back and PNG screenshots; on a device that keeps its
// frame, a clip rectangle for redrawing the damaged parts of it (SetClip).
// Does not: anti-alias geometry edges (procedural sprites carry soft alpha edges instead),
// render to textures.
//
// Coordinates: screen pixels with the origin at the bottom-left corner and y growing upwards.
// Frame order: Clear/ClearGradient, Draw..., then ReadPixels/SavePng if wanted, then Present.
// Consecutive draws with the same texture are batched into one SDL_RenderGeometry call or one
// WebGL draw (our rasteriser draws at once, but counts batches alike).

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
    int geometryCalls = 0;  ///< batches: SDL_RenderGeometry calls (our rasteriser: texture runs)
    int quads = 0;          ///< quads submitted
    int polylines = 0;
};

/// A rectangle of the frame in whole pixels, y up like the draws: min inclusive, max exclusive.
struct PixelBox {
    glm::ivec2 min{0, 0};
    glm::ivec2 max{0, 0};
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    std::int64_t area() const {
        return empty() ? 0 : std::int64_t{max.x - min.x} * (max.y - min.y);
    }
};

/// Which back end a window draws with. Auto takes the GPU unless it turns out to be a software
/// one (no GPU device, or Mesa's llvmpipe/softpipe/swrast behind OpenGL).
enum class RendererChoice { Auto, Gpu, Software };

/// "auto", "gpu" or "software"; nothing for anything else.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

class RenderDevice {
public:
    /// A device for the window, which must outlive it. With Auto, the choice and its reason are
    /// logged at info level. Gpu: SDL's renderer, accelerated with vsync where available, else
    /// accelerated, else SDL's software one; in a web page, WebGL, else our rasteriser.
    static Result<RenderDevice> CreateForWindow(Window& window,
                                                RendererChoice choice = RendererChoice::Auto);
    /// Our rasteriser drawing into an off-screen frame of the given pixel size. `density` is
    /// what PixelDensity reports (pixels per density-independent point). No display needed.
    static Result<RenderDevice> CreateHeadless(int pixelWidth, int pixelHeight,
                                               float density = 1.0f);
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// True for an off-screen frame (no window).
    virtual bool headless() const = 0;
    /// Renderer name: SDL's for its renderer ("opengl", "software", ...), "webgl" in a page,
    /// "raster" for our rasteriser.
    virtual std::string RendererName() const = 0;
    /// Current output size in pixels (follows window resizes).
    virtual glm::ivec2 PixelSize() const = 0;
    int PixelWidth() const { return PixelSize().x; }
    int PixelHeight() const { return PixelSize().y; }
    /// Drawable pixels per window point (headless: as given at creation).
    virtual float PixelDensity() const = 0;
    /// Largest side of an off-screen frame, pixels (256 MB of frame at most).
    static constexpr int MAX_OFFSCREEN_SIDE = 8192;
    /// Gives an off-screen frame a new size in pixels (each side from 1 to MAX_OFFSCREEN_SIDE),
    /// as a window's resize does; the next frame is drawn whole. Fails for a window, whose size
    /// is the window's.
    virtual Status ResizeOffscreen(glm::ivec2 pixels);

    /// Uploads an image as a new texture (our rasteriser keeps a CPU copy), alpha blending.
    /// Axis-aligned quads sample it bilinearly, others at the nearest texel on our rasteriser (a
    /// GPU filters all linearly). Returns an invalid id on failure (logged).
    virtual TextureId CreateTexture(const Image& image) = 0;
    /// The same, for an image the caller no longer needs: our rasteriser keeps it without a copy.
    virtual TextureId CreateTexture(Image&& image) {
        return CreateTexture(static_cast<const Image&>(image));
    }
    /// Replaces the pixels of a rectangle of a texture (x, row from the top-left) with `image`.
    virtual Status UpdateTexture(TextureId texture, int x, int row, const Image& image) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// The pixels of a texture where the device keeps them itself (our rasteriser); null where
    /// they live on a GPU, or for an unknown id.
    virtual const Image* TexturePixels(TextureId) const { return nullptr; }
    /// Texture size in pixels, (0, 0) for an unknown id.
    virtual glm::ivec2 TextureSize(TextureId texture) const = 0;

    virtual void Clear(Color color) = 0;
    /// Fills the frame with a vertical gradient from `top` to `bottom`.
    virtual void ClearGradient(Color top, Color bottom) = 0;

    void DrawQuad(const QuadDraw& quad) { DrawQuads(std::span<const QuadDraw>(&quad, 1)); }
    virtual void DrawQuads(std::span<const QuadDraw> quads) = 0;
    /// A strip through `points` (pixels, y up) whose width and colour go linearly, by length,
    /// from the start values to the end values. Fewer than two distinct points draw nothing.
    virtual void DrawPolyline(std::span<const glm::vec2> points, float startWidth, float endWidth,
                              Color startColor, Color endColor) = 0;

    /// Submits batched geometry. Read-back and Present call it themselves.
    virtual void Flush() = 0;
    /// Reads the frame drawn so far (call before Present: a window's back buffer is undefined
    /// after it).
    virtual Result<Image> ReadPixels() = 0;
    /// ReadPixels and write it as PNG.
    Status SavePng(const std::string& path);
    /// Shows the frame (headless: only flushes).
    virtual void Present() = 0;
    /// True when the frame buffer still holds the last frame when the next one begins, so that
    /// a frame may draw only its damaged parts again (our rasteriser; not a GPU, whose back
    /// buffer is undefined after a present).
    virtual bool KeepsFrame() const { return false; }
    /// From now on clears and draws change only pixels inside `box` (nothing: the whole frame),
    /// each exactly as a whole frame would; Present then shows only the parts cleared under a
    /// clip. Only where KeepsFrame().
    virtual void SetClip(std::optional<PixelBox> box) { (void)box; }

    /// The frame shown last is still right: show nothing new (a window keeps its picture;
    /// after an expose the next frame is drawn anyway). Cheaper than drawing and presenting.
    virtual void PresentUnchanged() {}

    const FrameStats& stats() const { return stats_; }
    /// Counts texture uploads, updates and removals: equal counts and equal draws make an
    /// equal picture.
    std::uint64_t TextureChanges() const { return textureChanges_; }

protected:
    RenderDevice() = default;
    /// Logs a failed draw; per-frame calls that fail tend to fail every frame, so only the
    /// first few are logged, then one line that says the rest are not.
    void DrawError(const std::string& message);
    /// What ReadPixels answers for a frame with no pixels (logged).
    static Result<Image> EmptyFrameError();

    FrameStats stats_;
    std::uint64_t textureChanges_ = 0;

private:
    int drawErrors_ = 0;
};

}  // namespace platform
