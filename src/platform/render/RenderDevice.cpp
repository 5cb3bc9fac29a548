#include "platform/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/internal/SoftwareRasterizer.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

// Per-frame calls that fail tend to fail every frame; a few lines say enough.
constexpr int MAX_DRAW_ERROR_LINES = 8;

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

Pixel ToPixel(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

// A window's textures live on the GPU; headless ones only as CPU images the rasteriser reads.
struct TextureSlot {
    SDL_Texture* gpu = nullptr;
    std::unique_ptr<Image> cpu;
    bool used() const { return gpu != nullptr || cpu != nullptr; }
};

struct RenderDevice::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target, owned
    // Headless frames are drawn by our own rasteriser straight into `surface`; SDL's renderer
    // then only names itself.
    std::unique_ptr<SoftwareRasterizer> raster;
    Window* window = nullptr;  // observed
    float headlessDensity = 1.0f;
    int outputHeight = 0;  // pixel height used to flip y, refreshed each clear

    std::vector<TextureSlot> textures;  // TextureId index - 1

    // The open batch: draws with one texture (index, 0 for none) in a row. Headless batches are
    // drawn at once and only counted, so stats read the same on both paths.
    bool batchOpen = false;
    std::uint32_t batchTexture = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    SDL_Texture* gradient = nullptr;
    Color gradientTop, gradientBottom;
    int gradientHeight = 0;
    int gradientWidth = 0;

    int drawErrors = 0;

    void DrawError(const std::string& message) {
        if (drawErrors < MAX_DRAW_ERROR_LINES) {
            LogError(message);
        } else if (drawErrors == MAX_DRAW_ERROR_LINES) {
            LogError("Further render errors are not logged");
        }
        ++drawErrors;
    }

    const TextureSlot* Lookup(TextureId id) const {
        if (!id.valid() || id.index > textures.size() || !textures[id.index - 1].used()) {
            return nullptr;
        }
        return &textures[id.index - 1];
    }
    TextureSlot* Lookup(TextureId id) {
        return const_cast<TextureSlot*>(std::as_const(*this).Lookup(id));
    }

    glm::ivec2 OutputSize() const {
        if (surface != nullptr) {
            return {surface->w, surface->h};
        }
        glm::ivec2 size{0, 0};
        if (SDL_GetRendererOutputSize(renderer, &size.x, &size.y) != 0) {
            LogError(SdlError("Cannot query renderer output size"));
        }
        return size;
    }

    SDL_FPoint ToScreen(glm::vec2 p) const { return {p.x, static_cast<float>(outputHeight) - p.y}; }

    /// Call right before adding geometry that uses `texture` (index, 0 for none).
    void Begin(std::uint32_t texture, FrameStats& stats) {
        if (batchOpen && texture != batchTexture) {
            Submit(stats);
        }
        batchTexture = texture;
        batchOpen = true;
    }

    void Submit(FrameStats& stats) {
        if (!batchOpen) {
            return;
        }
        batchOpen = false;
        ++stats.geometryCalls;
        if (raster != nullptr) {
            return;
        }
        SDL_Texture* texture = nullptr;
        if (const TextureSlot* slot = Lookup({batchTexture})) {
            texture = slot->gpu;
        }
        if (SDL_RenderGeometry(renderer, texture, vertices.data(),
                               static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size())) != 0) {
            DrawError(SdlError("SDL_RenderGeometry failed"));
        }
        vertices.clear();
        indices.clear();
    }

    TextureId AddTexture(TextureSlot slot) {
        auto free = std::find_if(textures.begin(), textures.end(),
                                 [](const TextureSlot& t) { return !t.used(); });
        if (free == textures.end()) {
            textures.push_back(std::move(slot));
            return {static_cast<std::uint32_t>(textures.size())};
        }
        *free = std::move(slot);
        return {static_cast<std::uint32_t>(free - textures.begin() + 1)};
    }

    void DropBatch() {
        batchOpen = false;
        vertices.clear();
        indices.clear();
    }

    ~Impl() {
        for (TextureSlot& t : textures) {
            if (t.gpu != nullptr) {
                SDL_DestroyTexture(t.gpu);
            }
        }
        if (gradient != nullptr) {
            SDL_DestroyTexture(gradient);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
    }
};

QuadDraw QuadDraw::Rect(TextureId texture, glm::vec2 min, glm::vec2 max, Color tint,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
    QuadDraw q;
    q.texture = texture;
    q.corners = {glm::vec2{min.x, min.y}, glm::vec2{max.x, min.y}, glm::vec2{max.x, max.y},
                 glm::vec2{min.x, max.y}};
    q.uvs = {glm::vec2{uvMin.x, uvMax.y}, glm::vec2{uvMax.x, uvMax.y}, glm::vec2{uvMax.x, uvMin.y},
             glm::vec2{uvMin.x, uvMin.y}};
    q.tint = tint;
    return q;
}

RenderDevice::RenderDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->outputHeight = impl_->OutputSize().y;
    if (SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND) != 0) {
        LogError(SdlError("Cannot set blend mode"));
    }
}

RenderDevice::~RenderDevice() = default;

Result<RenderDevice> RenderDevice::CreateForWindow(Window& window) {
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                               SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
    SDL_Renderer* renderer = nullptr;
    for (Uint32 flags : attempts) {
        renderer = SDL_CreateRenderer(window.sdl(), -1, flags);
        if (renderer != nullptr) {
            break;
        }
        LogWarning(SdlError("Renderer not available"));
    }
    if (renderer == nullptr) {
        std::string message = SdlError("Cannot create any renderer");
        LogError(message);
        return Result<RenderDevice>::Error(message);
    }
    auto impl = std::make_unique<Impl>();
    impl->renderer = renderer;
    impl->window = &window;
    auto device = std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl)));
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        LogInfo(std::string("Renderer: ") + info.name +
                ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync"));
    }
    return Result<RenderDevice>(std::move(device));
}

Result<RenderDevice> RenderDevice::CreateHeadless(int pixelWidth, int pixelHeight, float density) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        std::string message = "Headless frame size must be positive, got " +
                              std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
        LogError(message);
        return Result<RenderDevice>::Error(message);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        std::string message = SdlError("Cannot create off-screen surface");
        LogError(message);
        return Result<RenderDevice>::Error(message);
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        std::string message = SdlError("Cannot create software renderer");
        LogError(message);
        SDL_FreeSurface(surface);
        return Result<RenderDevice>::Error(message);
    }
    auto impl = std::make_unique<Impl>();
    impl->renderer = renderer;
    impl->surface = surface;
    impl->headlessDensity = density > 0.0f ? density : 1.0f;
    impl->raster = std::make_unique<SoftwareRasterizer>(
        static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch);
    return Result<RenderDevice>(std::unique_ptr<RenderDevice>(new RenderDevice(std::move(impl))));
}

bool RenderDevice::headless() const {
    return impl_->surface != nullptr;
}

std::string RenderDevice::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) {
        LogError(SdlError("Cannot query renderer"));
        return "unknown";
    }
    return info.name;
}

glm::ivec2 RenderDevice::PixelSize() const {
    return impl_->OutputSize();
}

float RenderDevice::PixelDensity() const {
    if (impl_->window == nullptr) {
        return impl_->headlessDensity;
    }
    const glm::ivec2 points = impl_->window->SizeInPoints();
    const glm::ivec2 pixels = PixelSize();
    return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

TextureId RenderDevice::CreateTexture(const Image& image) {
    if (image.empty()) {
        LogError("Cannot create a texture from an empty image");
        return {};
    }
    TextureSlot slot;
    if (impl_->raster != nullptr) {
        slot.cpu = std::make_unique<Image>(image);
        return impl_->AddTexture(std::move(slot));
    }
    SDL_Texture* texture =
        SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          image.width(), image.height());
    if (texture == nullptr) {
        LogError(SdlError("Cannot create texture"));
        return {};
    }
    if (SDL_UpdateTexture(texture, nullptr, image.data(), image.pitch()) != 0 ||
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
        LogError(SdlError("Cannot fill texture"));
        SDL_DestroyTexture(texture);
        return {};
    }
    if (SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0) {
        // Only smoothing is lost.
        LogWarning(SdlError("Cannot set linear filtering"));
    }
    slot.gpu = texture;
    return impl_->AddTexture(std::move(slot));
}

Status RenderDevice::UpdateTexture(TextureId id, int x, int row, const Image& image) {
    TextureSlot* slot = impl_->Lookup(id);
    if (slot == nullptr || image.empty()) {
        std::string message = "UpdateTexture: unknown texture or empty image";
        LogError(message);
        return Status::Error(message);
    }
    // Pending geometry must see the old pixels.
    Flush();
    if (slot->cpu != nullptr) {
        // Only the part inside the texture is copied, each pixel to its own place.
        Image& target = *slot->cpu;
        impl_->raster->Forget(target);
        const int x0 = std::max(x, 0), x1 = std::min(x + image.width(), target.width());
        const int r0 = std::max(row, 0), r1 = std::min(row + image.height(), target.height());
        for (int r = r0; r < r1; ++r) {
            std::copy_n(image.data() + static_cast<size_t>(r - row) * image.width() + (x0 - x),
                        std::max(x1 - x0, 0),
                        target.data() + static_cast<size_t>(r) * target.width() + x0);
        }
        return Status::Ok();
    }
    const SDL_Rect rect{x, row, image.width(), image.height()};
    if (SDL_UpdateTexture(slot->gpu, &rect, image.data(), image.pitch()) != 0) {
        std::string message = SdlError("Cannot update texture");
        LogError(message);
        return Status::Error(message);
    }
    return Status::Ok();
}

void RenderDevice::DestroyTexture(TextureId id) {
    if (impl_->Lookup(id) == nullptr) {
        return;
    }
    Flush();
    TextureSlot& slot = impl_->textures[id.index - 1];
    if (slot.cpu != nullptr) {
        impl_->raster->Forget(*slot.cpu);
    }
    if (slot.gpu != nullptr) {
        SDL_DestroyTexture(slot.gpu);
    }
    slot = {};
}

glm::ivec2 RenderDevice::TextureSize(TextureId id) const {
    glm::ivec2 size{0, 0};
    const TextureSlot* slot = impl_->Lookup(id);
    if (slot == nullptr) {
        return size;
    }
    if (slot->cpu != nullptr) {
        return {slot->cpu->width(), slot->cpu->height()};
    }
    if (SDL_QueryTexture(slot->gpu, nullptr, nullptr, &size.x, &size.y) != 0) {
        LogError(SdlError("Cannot query texture"));
    }
    return size;
}

void RenderDevice::Clear(Color color) {
    impl_->DropBatch();
    stats_ = {};
    impl_->outputHeight = PixelHeight();
    if (impl_->raster != nullptr) {
        impl_->raster->Clear(ToPixel(color));
        return;
    }
    const SDL_Color c = ToSdl(color);
    if (SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a) != 0 ||
        SDL_RenderClear(impl_->renderer) != 0) {
        impl_->DrawError(SdlError("Cannot clear"));
    }
}

void RenderDevice::ClearGradient(Color top, Color bottom) {
    Impl& d = *impl_;
    d.DropBatch();
    stats_ = {};
    d.outputHeight = PixelHeight();
    if (d.raster != nullptr) {
        d.raster->ClearGradient(top, bottom);
        return;
    }
    // A texture of the frame's size copied 1:1: the software renderer copies rows far faster
    // than it stretches a texture or interpolates vertex colours over the whole frame.
    const int width = std::max(1, PixelWidth());
    if (d.gradient == nullptr || d.gradientHeight != d.outputHeight || d.gradientWidth != width ||
        !(d.gradientTop == top) || !(d.gradientBottom == bottom)) {
        if (d.gradient != nullptr) {
            SDL_DestroyTexture(d.gradient);
            d.gradient = nullptr;
        }
        const int h = std::max(1, d.outputHeight);
        Image column(1, h);
        for (int row = 0; row < h; ++row) {
            const float t = h > 1 ? static_cast<float>(row) / static_cast<float>(h - 1) : 0.0f;
            const Color c = Color::Lerp(top, bottom, t);
            column.Set(0, row, {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255});
        }
        d.gradient =
            SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, h);
        if (d.gradient == nullptr ||
            SDL_UpdateTexture(d.gradient, nullptr, column.data(), column.pitch()) != 0 ||
            SDL_SetTextureBlendMode(d.gradient, SDL_BLENDMODE_NONE) != 0) {
            d.DrawError(SdlError("Cannot build gradient texture"));
            if (d.gradient != nullptr) {
                SDL_DestroyTexture(d.gradient);
                d.gradient = nullptr;
            }
            Clear(bottom);
            return;
        }
        d.gradientTop = top;
        d.gradientBottom = bottom;
        d.gradientHeight = d.outputHeight;
        d.gradientWidth = width;
    }
    if (SDL_RenderCopy(d.renderer, d.gradient, nullptr, nullptr) != 0) {
        d.DrawError(SdlError("Cannot draw gradient"));
    }
}

void RenderDevice::DrawQuad(const QuadDraw& quad) {
    DrawQuads(std::span<const QuadDraw>(&quad, 1));
}

void RenderDevice::DrawQuads(std::span<const QuadDraw> quads) {
    Impl& d = *impl_;
    for (const QuadDraw& q : quads) {
        const TextureSlot* slot = d.Lookup(q.texture);
        if (q.texture.valid() && slot == nullptr) {
            d.DrawError("DrawQuad: unknown texture " + std::to_string(q.texture.index));
            continue;
        }
        d.Begin(q.texture.index, stats_);
        ++stats_.quads;
        if (d.raster != nullptr) {
            std::array<glm::vec2, 4> corners;
            for (int i = 0; i < 4; ++i) {
                corners[i] = {q.corners[i].x, static_cast<float>(d.outputHeight) - q.corners[i].y};
            }
            d.raster->DrawQuad(slot != nullptr ? slot->cpu.get() : nullptr, corners, q.uvs,
                               ToPixel(q.tint));
            continue;
        }
        const int base = static_cast<int>(d.vertices.size());
        const SDL_Color color = ToSdl(q.tint);
        // Strip order (0, 1, 3, 2) with triangles (0,1,2) and (1,2,3): SDL's software renderer
        // recognises an axis-aligned quad in this form and copies it as a rectangle, about
        // twice as fast as rasterising two triangles.
        for (int i : {0, 1, 3, 2}) {
            d.vertices.push_back({d.ToScreen(q.corners[i]), color, {q.uvs[i].x, q.uvs[i].y}});
        }
        for (int i : {0, 1, 2, 1, 2, 3}) {
            d.indices.push_back(base + i);
        }
    }
}

void RenderDevice::DrawPolyline(std::span<const glm::vec2> input, float startWidth, float endWidth,
                                Color startColor, Color endColor) {
    // Coincident neighbours have no direction; drop them.
    std::vector<glm::vec2> points;
    points.reserve(input.size());
    for (glm::vec2 p : input) {
        if (points.empty() || glm::distance(points.back(), p) > 1e-4f) {
            points.push_back(p);
        }
    }
    if (points.size() < 2) {
        return;
    }
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    }
    const float total = along.back();

    Impl& d = *impl_;
    d.Begin(0, stats_);
    // Headless strips are drawn from their own vertex list right away.
    std::vector<SDL_Vertex> strip;
    std::vector<SDL_Vertex>& out = d.raster != nullptr ? strip : d.vertices;
    const int base = static_cast<int>(out.size());
    auto normalOf = [&](size_t seg) {
        const glm::vec2 dir = glm::normalize(points[seg + 1] - points[seg]);
        return glm::vec2{-dir.y, dir.x};
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const float t = along[i] / total;
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        glm::vec2 offset;
        if (i == 0) {
            offset = normalOf(0) * half;
        } else if (i + 1 == points.size()) {
            offset = normalOf(i - 1) * half;
        } else {
            // Mitre join, limited so sharp turns do not throw spikes.
            const glm::vec2 n0 = normalOf(i - 1);
            const glm::vec2 n1 = normalOf(i);
            glm::vec2 m = n0 + n1;
            const float len = glm::length(m);
            m = len > 1e-4f ? m / len : n1;
            const float cosHalf = std::max(glm::dot(m, n1), 0.25f);
            offset = m * (half / cosHalf);
        }
        const SDL_Color color = ToSdl(Color::Lerp(startColor, endColor, t));
        out.push_back({d.ToScreen(points[i] + offset), color, {0, 0}});
        out.push_back({d.ToScreen(points[i] - offset), color, {0, 0}});
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const int a = base + static_cast<int>(2 * i);
        if (d.raster != nullptr) {
            auto vertex = [&](int k) {
                const SDL_Vertex& v = strip[static_cast<size_t>(k)];
                return SoftwareRasterizer::Vertex{{v.position.x, v.position.y},
                                                  {0, 0},
                                                  {v.color.r, v.color.g, v.color.b, v.color.a}};
            };
            d.raster->DrawTriangle(nullptr, vertex(a), vertex(a + 1), vertex(a + 2));
            d.raster->DrawTriangle(nullptr, vertex(a + 1), vertex(a + 3), vertex(a + 2));
            continue;
        }
        for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) {
            d.indices.push_back(k);
        }
    }
    ++stats_.polylines;
}

void RenderDevice::Flush() {
    impl_->Submit(stats_);
}

Result<Image> RenderDevice::ReadPixels() {
    Flush();
    const glm::ivec2 size = PixelSize();
    if (size.x <= 0 || size.y <= 0) {
        std::string message = "Cannot read back an empty frame";
        LogError(message);
        return Result<Image>::Error(message);
    }
    auto image = std::make_unique<Image>(size.x, size.y);
    if (impl_->surface != nullptr) {
        const SDL_Surface& s = *impl_->surface;
        for (int row = 0; row < size.y; ++row) {
            std::copy_n(
                reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                       static_cast<size_t>(row) * s.pitch),
                size.x, image->data() + static_cast<size_t>(row) * size.x);
        }
        return Result<Image>(std::move(image));
    }
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image->data(),
                             image->pitch()) != 0) {
        std::string message = SdlError("Cannot read back the frame");
        LogError(message);
        return Result<Image>::Error(message);
    }
    return Result<Image>(std::move(image));
}

Status RenderDevice::SavePng(const std::string& path) {
    Result<Image> frame = ReadPixels();
    if (!frame) {
        return Status::Error(frame.error());
    }
    return frame->SavePng(path);
}

void RenderDevice::Present() {
    Flush();
    SDL_RenderPresent(impl_->renderer);
}

}  // namespace platform
