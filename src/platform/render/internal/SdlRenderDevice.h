#pragma once
// The RenderDevice back end over SDL's renderer in a window: textures on the GPU, draws batched
// into SDL_RenderGeometry calls by texture.

#include <SDL.h>

#include <vector>

#include "platform/render/RenderDevice.h"

namespace platform {

class SdlRenderDevice final : public RenderDevice {
public:
    /// Takes ownership of `renderer`, made for `window`, which must outlive the device.
    SdlRenderDevice(SDL_Renderer* renderer, Window& window);
    ~SdlRenderDevice() override;

    bool headless() const override { return false; }
    std::string RendererName() const override;
    glm::ivec2 PixelSize() const override;
    float PixelDensity() const override;

    TextureId CreateTexture(const Image& image) override;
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

private:
    SDL_Texture* Lookup(TextureId id) const;
    SDL_FPoint ToScreen(glm::vec2 p) const {
        return {p.x, static_cast<float>(outputHeight_) - p.y};
    }
    /// Call right before adding geometry that uses `texture` (index, 0 for none).
    void Begin(std::uint32_t texture);
    void DropBatch();

    SDL_Renderer* renderer_;
    Window* window_;                      // observed
    int outputHeight_ = 0;                // pixel height used to flip y, refreshed each clear
    std::vector<SDL_Texture*> textures_;  // TextureId index - 1; null for a free slot

    // The open batch: draws with one texture (index, 0 for none) in a row.
    bool batchOpen_ = false;
    std::uint32_t batchTexture_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    SDL_Texture* gradient_ = nullptr;
    Color gradientTop_, gradientBottom_;
    int gradientHeight_ = 0;
};

}  // namespace platform
