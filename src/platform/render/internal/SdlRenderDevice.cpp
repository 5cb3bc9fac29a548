/*
 * Draws quads and polylines through an SDL renderer, collecting neighbouring draws that share a
 * texture into one list of vertices and indices. Drawing methods call Begin before they append; a
 * different texture, a change to a live texture, a read-back or Present sends the list out through
 * Flush. A frame starts with one of the clears, which drop waiting geometry, reset the counters
 * and refresh the height used to turn y-up positions into SDL's y-down ones. Texture ids are slot
 * numbers plus one, so 0 can stand for no texture.
 */
#include "platform/render/internal/SdlRenderDevice.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/internal/PolylineStrip.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Window& window)
    : renderer_(renderer), window_(&window) {
    // Set here so that draws made before the first clear are flipped with a real height.
    outputHeight_ = PixelSize().y;
    // This mode governs untextured geometry; textures carry their own, set when they are created.
    // A failure is logged and the device stays usable.
    if (SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) != 0) {
        LogError(SdlError("Cannot set blend mode"));
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    for (SDL_Texture* t : textures_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    if (gradient_ != nullptr) {
        SDL_DestroyTexture(gradient_);
    }
    // Comes last: destroying an SDL renderer also frees its textures, and the handles above would
    // then be invalid.
    SDL_DestroyRenderer(renderer_);
}

SDL_Texture* SdlRenderDevice::Lookup(TextureId id) const {
    // Indices count from 1: with two slots, 2 is the last one and 3 gives null. A freed slot gives
    // null too.
    if (!id.valid() || id.index > textures_.size()) {
        return nullptr;
    }
    return textures_[id.index - 1];
}

std::string SdlRenderDevice::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) {
        LogError(SdlError("Cannot query renderer"));
        return "unknown";
    }
    return info.name;
}

glm::ivec2 SdlRenderDevice::PixelSize() const {
    glm::ivec2 size{0, 0};
    if (SDL_GetRendererOutputSize(renderer_, &size.x, &size.y) != 0) {
        LogError(SdlError("Cannot query renderer output size"));
    }
    return size;
}

float SdlRenderDevice::PixelDensity() const {
    const glm::ivec2 points = window_->SizeInPoints();
    const glm::ivec2 pixels = PixelSize();
    return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

TextureId SdlRenderDevice::CreateTexture(const Image& image) {
    // Counted before the checks, so failed attempts count as well.
    ++textureChanges_;
    if (image.empty()) {
        LogError("Cannot create a texture from an empty image");
        return {};
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                          image.width(), image.height());
    if (texture == nullptr) {
        LogError(SdlError("Cannot create texture"));
        return {};
    }
    if (SDL_UpdateTexture(texture, nullptr, image.data(), image.pitch()) != 0 ||
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
        LogError(SdlError("Cannot fill texture"));
        // A texture without its pixels or blend mode is not handed out; it is destroyed, and the
        // caller gets an empty id.
        SDL_DestroyTexture(texture);
        return {};
    }
    if (SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear) != 0) {
        // Only smoothing is lost.
        LogWarning(SdlError("Cannot set linear filtering"));
    }
    // The first free slot is used again. With slots {A, null, B} the new texture gets id 2; with
    // none free it is appended and gets id 4. An id kept after DestroyTexture can therefore come
    // to name another texture.
    auto free = std::find(textures_.begin(), textures_.end(), nullptr);
    if (free == textures_.end()) {
        textures_.push_back(texture);
        return {static_cast<std::uint32_t>(textures_.size())};
    }
    *free = texture;
    return {static_cast<std::uint32_t>(free - textures_.begin() + 1)};
}

Status SdlRenderDevice::UpdateTexture(TextureId id, int x, int row, const Image& image) {
    ++textureChanges_;
    SDL_Texture* texture = Lookup(id);
    if (texture == nullptr || image.empty()) {
        std::string message = "UpdateTexture: unknown texture or empty image";
        LogError(message);
        return Status::Error(message);
    }
    // Pending geometry must see the old pixels.
    Flush();
    const SDL_Rect rect{x, row, image.width(), image.height()};
    if (SDL_UpdateTexture(texture, &rect, image.data(), image.pitch()) != 0) {
        std::string message = SdlError("Cannot update texture");
        LogError(message);
        return Status::Error(message);
    }
    return Status::Ok();
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
    ++textureChanges_;
    SDL_Texture* texture = Lookup(id);
    if (texture == nullptr) {
        return;
    }
    // Flush looks the texture up by id, so waiting geometry must go out while the slot is still
    // filled; afterwards it would be drawn without its texture.
    Flush();
    SDL_DestroyTexture(texture);
    // The slot is emptied, not erased, so the ids of later textures stay valid.
    textures_[id.index - 1] = nullptr;
}

glm::ivec2 SdlRenderDevice::TextureSize(TextureId id) const {
    glm::ivec2 size{0, 0};
    SDL_Texture* texture = Lookup(id);
    if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y) != 0) {
        LogError(SdlError("Cannot query texture"));
    }
    return size;
}

// Only draws next to each other are joined, since reordering would change what covers what:
// textures 1, 1, 0, 1 take three geometry calls.
void SdlRenderDevice::Begin(std::uint32_t texture) {
    if (batchOpen_ && texture != batchTexture_) {
        Flush();
    }
    batchTexture_ = texture;
    batchOpen_ = true;
}

// Meant for the clears, which paint over the whole frame, so sending the waiting geometry first
// would be wasted work.
void SdlRenderDevice::DropBatch() {
    batchOpen_ = false;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderDevice::Flush() {
    if (!batchOpen_) {
        return;
    }
    batchOpen_ = false;
    ++stats_.geometryCalls;
    // For index 0 the lookup gives null, and SDL then uses the vertex colours alone.
    if (SDL_RenderGeometry(renderer_, Lookup({batchTexture_}), vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0) {
        DrawError(SdlError("SDL_RenderGeometry failed"));
    }
    // Emptied after a failure too, so a bad batch is not sent again with the next one. The vectors
    // keep their storage.
    vertices_.clear();
    indices_.clear();
}

void SdlRenderDevice::Clear(Color color) {
    DropBatch();
    stats_ = {};
    // The window may have changed size since the last frame, and every flip until the next clear
    // uses this height.
    outputHeight_ = PixelHeight();
    const SDL_Color c = ToSdl(color);
    if (SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a) != 0 ||
        SDL_RenderClear(renderer_) != 0) {
        DrawError(SdlError("Cannot clear"));
    }
}

void SdlRenderDevice::ClearGradient(Color top, Color bottom) {
    DropBatch();
    stats_ = {};
    outputHeight_ = PixelHeight();
    // A one-pixel column of the frame's height, stretched across it: SDL's software renderer
    // copies rows far faster than it interpolates vertex colours over the whole frame.
    if (gradient_ == nullptr || gradientHeight_ != outputHeight_ || !(gradientTop_ == top) ||
        !(gradientBottom_ == bottom)) {
        if (gradient_ != nullptr) {
            SDL_DestroyTexture(gradient_);
            gradient_ = nullptr;
        }
        // A height of 0 still gives a column of one row, as a texture cannot be empty.
        const int h = std::max(1, outputHeight_);
        Image column(1, h);
        for (int row = 0; row < h; ++row) {
            // Runs from exactly 0 on the top row to exactly 1 on the bottom one: five rows give 0,
            // 0.25, 0.5, 0.75 and 1. A single row takes the top colour and avoids dividing by
            // zero.
            const float t = h > 1 ? static_cast<float>(row) / static_cast<float>(h - 1) : 0.0f;
            const Color c = Color::Lerp(top, bottom, t);
            column.Set(0, row, {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255});
        }
        gradient_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, h);
        if (gradient_ == nullptr ||
            SDL_UpdateTexture(gradient_, nullptr, column.data(), column.pitch()) != 0 ||
            SDL_SetTextureBlendMode(gradient_, SDL_BLENDMODE_NONE) != 0) {
            DrawError(SdlError("Cannot build gradient texture"));
            if (gradient_ != nullptr) {
                SDL_DestroyTexture(gradient_);
                gradient_ = nullptr;
            }
            // Falls back to a flat colour so the old frame does not show through. gradient_ is
            // null now, so the next call tries to build it again.
            Clear(bottom);
            return;
        }
        // Stored only after success, so these values describe the texture that is really held.
        gradientTop_ = top;
        gradientBottom_ = bottom;
        gradientHeight_ = outputHeight_;
    }
    if (SDL_RenderCopy(renderer_, gradient_, nullptr, nullptr) != 0) {
        DrawError(SdlError("Cannot draw gradient"));
    }
}

void SdlRenderDevice::DrawQuads(std::span<const QuadDraw> quads) {
    for (const QuadDraw& q : quads) {
        // A quad without a texture passes this test and is drawn in its tint. An unknown texture
        // skips that quad only; the rest are still drawn.
        if (q.texture.valid() && Lookup(q.texture) == nullptr) {
            DrawError("DrawQuad: unknown texture " + std::to_string(q.texture.index));
            continue;
        }
        Begin(q.texture.index);
        ++stats_.quads;
        // Must be read after Begin, which may flush and empty vertices_; an earlier value would
        // point past the new list.
        const int base = static_cast<int>(vertices_.size());
        const SDL_Color color = ToSdl(q.tint);
        // Strip order (0, 1, 3, 2) with triangles (0,1,2) and (1,2,3): SDL's software renderer
        // recognises an axis-aligned quad in this form and copies it as a rectangle, about
        // twice as fast as rasterising two triangles.
        for (int i : {0, 1, 3, 2}) {
            vertices_.push_back({ToScreen(q.corners[i]), color, {q.uvs[i].x, q.uvs[i].y}});
        }
        // With base 8 the indices are 8, 9, 10 and 9, 10, 11, which are corners 0, 1, 3 and 1, 3,
        // 2: two halves sharing the diagonal from corner 1 to corner 3.
        for (int i : {0, 1, 2, 1, 2, 3}) {
            indices_.push_back(base + i);
        }
    }
}

void SdlRenderDevice::DrawPolyline(std::span<const glm::vec2> points, float startWidth,
                                   float endWidth, Color startColor, Color endColor) {
    std::vector<StripVertex> strip;
    // The strip comes back with y already pointing down, so its positions are used without
    // ToScreen.
    BuildPolylineStrip(points, startWidth, endWidth, startColor, endColor, outputHeight_, strip);
    if (strip.empty()) {
        return;
    }
    Begin(0);
    const int base = static_cast<int>(vertices_.size());
    for (const StripVertex& v : strip) {
        vertices_.push_back(
            {{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {0, 0}});
    }
    // Each step is one segment, two vertices on. Three points make 6 vertices: i = 0 and i = 2
    // give 12 indices, and i = 4 stops because 4 + 2 is not below 6.
    for (int i = 0; i + 2 < static_cast<int>(strip.size()); i += 2) {
        for (int k : {i, i + 1, i + 2, i + 1, i + 3, i + 2}) {
            indices_.push_back(base + k);
        }
    }
    ++stats_.polylines;
}

Result<Image> SdlRenderDevice::ReadPixels() {
    // Draws still waiting in the batch would otherwise be absent from the image.
    Flush();
    const glm::ivec2 size = PixelSize();
    if (size.x <= 0 || size.y <= 0) {
        return EmptyFrameError();
    }
    auto image = std::make_unique<Image>(size.x, size.y);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image->data(),
                             image->pitch()) != 0) {
        std::string message = SdlError("Cannot read back the frame");
        LogError(message);
        return Result<Image>::Error(message);
    }
    return Result<Image>(std::move(image));
}

void SdlRenderDevice::Present() {
    // The last batch has no later draw to push it out, so it is sent before the frame is shown.
    Flush();
    SDL_RenderPresent(renderer_);
}

}  // namespace platform
