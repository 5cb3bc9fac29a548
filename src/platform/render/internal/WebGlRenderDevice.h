#pragma once
// The RenderDevice back end of a web page (emscripten builds only): WebGL 1 on the window's
// canvas with one small shader program, every draw of a frame batched by texture into vertex
// runs. Made for a short start: a context without depth, stencil or multisampling, no
// extensions, and no wait for the shader compiler until the first draw, so the page's main
// thread stays free while the GPU process works. A context the browser takes away (a phone
// short of memory, a GPU reset) is made again with every texture when it comes back.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace platform {

class WebGlRenderDevice final : public RenderDevice {
public:
    /// A device on the page's canvas for `window`, which must outlive it; null (logged at
    /// warning level) when the browser gives no WebGL.
    static std::unique_ptr<WebGlRenderDevice> Create(Window& window);
    ~WebGlRenderDevice() override;

    bool headless() const override { return false; }
    std::string RendererName() const override { return "webgl"; }
    glm::ivec2 PixelSize() const override;
    float PixelDensity() const override;

    TextureId CreateTexture(const Image& image) override;
    TextureId CreateTexture(Image&& image) override;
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

    /// Textures one run may draw from (WebGL 1 has at least eight units).
    static constexpr int RUN_TEXTURES = 4;

    /// One corner as the shader takes it: pixels (y up), texture coordinates, tint bytes, and
    /// the unit of the run's textures it samples.
    struct Vertex {
        Vertex(glm::vec2 at, glm::vec2 uv, Pixel tint, std::uint8_t textureUnit)
            : x(at.x), y(at.y), u(uv.x), v(uv.y), color(tint), unit(textureUnit) {}
        float x, y, u, v;
        Pixel color;
        std::uint8_t unit;
        std::uint8_t padding[3]{};
    };

private:
    struct Texture {
        unsigned name = 0;  // GL's name in the current context
        Image pixels;       // empty: a free slot; kept to make the texture again
    };

    WebGlRenderDevice(int context, Window& window);
    /// Everything the context holds but the textures: program, buffers, layout, blending.
    void SetUpContext();
    /// Makes the GL texture of `texture` from its pixels.
    void Upload(Texture& texture);
    /// The browser's context events: lost (drawing pauses) and restored (all made again).
    static int OnContextLost(int type, const void* event, void* device);
    static int OnContextRestored(int type, const void* event, void* device);
    /// Compiles and links the program; its status is read at the first draw.
    void StartProgram();
    /// True once the program is ready; the first call waits for the compiler and logs a failure.
    bool ProgramReady();
    const Texture* Lookup(TextureId id) const;
    unsigned WhiteName() const { return textures_[white_.index - 1].name; }
    /// Call right before adding `vertices` that use `texture` (its GL name); returns the unit
    /// they sample. A run that has no unit left for it, or would outgrow 16-bit indices, is
    /// drawn first.
    std::uint8_t Begin(unsigned texture, std::size_t vertices);
    /// Forgets which textures the units hold (a texture was bound for an upload).
    void UnitsChanged() { boundTextures_.fill(0); }
    /// Starts a frame: drops what was not drawn, then FitFrame.
    void BeginFrame();
    /// Sets the viewport and the pixel-to-clip scale for the frame's size.
    void FitFrame();

    int context_;     // the emscripten WebGL context handle
    Window* window_;  // observed
    glm::ivec2 frameSize_{0, 0};
    unsigned program_ = 0, vertexShader_ = 0, fragmentShader_ = 0;
    int scaleUniform_ = -1;
    enum class ProgramState { Compiling, Ready, Failed } programState_ = ProgramState::Compiling;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    TextureId white_;                // 1x1 white: untextured geometry is tinted white
    bool lost_ = false;              // the browser has taken the context away
    std::vector<Texture> textures_;  // TextureId index - 1

    // The open run: geometry in a row that needs at most RUN_TEXTURES textures.
    std::array<unsigned, RUN_TEXTURES> runTextures_{};
    int runTextureCount_ = 0;
    std::array<unsigned, RUN_TEXTURES> boundTextures_{};  // what each unit holds now
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

}  // namespace platform
