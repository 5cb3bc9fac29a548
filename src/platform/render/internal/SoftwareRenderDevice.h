#pragma once
// The RenderDevice back end over our SoftwareRasterizer: textures are CPU images, draws are
// rasterised at once into the target (an off-screen frame or a window's surface).

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/internal/RasterTarget.h"
#include "platform/render/internal/SoftwareRasterizer.h"

namespace platform {

class SoftwareRenderDevice final : public RenderDevice {
public:
    /// `window` (observed, may be null off screen) gives the pixel density; otherwise
    /// `density` is reported.
    SoftwareRenderDevice(std::unique_ptr<RasterTarget> target, Window* window, float density);
    ~SoftwareRenderDevice() override;

    bool headless() const override { return target_->headless(); }
    std::string RendererName() const override { return "raster"; }
    glm::ivec2 PixelSize() const override { return target_->Size(); }
    float PixelDensity() const override;
    Status ResizeOffscreen(glm::ivec2 pixels) override;

    TextureId CreateTexture(const Image& image) override;
    TextureId CreateTexture(Image&& image) override;
    const Image* TexturePixels(TextureId id) const override { return Lookup(id); }
    Status UpdateTexture(TextureId texture, int x, int row, const Image& image) override;
    void DestroyTexture(TextureId texture) override;
    glm::ivec2 TextureSize(TextureId texture) const override;

    void Clear(Color color) override;
    void ClearGradient(Color top, Color bottom) override;
    void DrawQuads(std::span<const QuadDraw> quads) override;
    void DrawPolyline(std::span<const glm::vec2> points, float startWidth, float endWidth,
                      Color startColor, Color endColor) override;

    void Flush() override;
    Result<Image> ReadPixels() override;
    void Present() override;
    void PresentUnchanged() override;
    bool KeepsFrame() const override { return true; }
    void SetClip(std::optional<PixelBox> box) override;

private:
    const Image* Lookup(TextureId id) const;
    /// Counts batches as SDL's back end would: one per run of draws with one texture.
    void Begin(std::uint32_t texture);
    void StartFrame();

    std::unique_ptr<RasterTarget> target_;
    Window* window_;  // observed
    float density_;
    RasterBuffer buffer_;
    SoftwareRasterizer raster_;
    std::vector<std::unique_ptr<Image>> textures_;  // TextureId index - 1; null for a free slot
    bool batchOpen_ = false;
    std::uint32_t batchTexture_ = 0;
    bool frameOpen_ = false;          // cleared since the last Present
    std::optional<PixelRect> clip_;   // rows from the top
    std::vector<PixelRect> damaged_;  // what to show at Present; empty: the whole frame
};

}  // namespace platform
