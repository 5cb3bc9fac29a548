/*
 * Draws textured quads, solid fills and polylines on the CPU into the pixel buffer of a raster
 * target, and hands the finished frame to that target. A clear opens a frame: it fetches the
 * buffer, points the rasteriser at it and records the clip as damage; draws then go into that
 * buffer until presenting closes the frame. Callers give positions with y up, and these are
 * flipped here into rows counted from the top. Textures are CPU images owned by the device, and
 * the rasteriser caches samples by image address, so it must be told before an image changes or
 * goes away.
 */
#include "platform/render/internal/SoftwareRenderDevice.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/internal/PolylineStrip.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

Pixel ToPixel(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

}  // namespace

// Opens a frame only to fetch a buffer, so draws and read-backs work before the first clear.
// Marking it closed again keeps Present from showing it and makes the first clear start afresh. A
// density that is not above zero becomes 1.
SoftwareRenderDevice::SoftwareRenderDevice(std::unique_ptr<RasterTarget> target, Window* window,
                                           float density)
    : target_(std::move(target)),
      window_(window),
      density_(density > 0.0f ? density : 1.0f),
      raster_(nullptr, 0, 0, 0) {
    StartFrame();
    frameOpen_ = false;  // ready to draw into, nothing to show yet
}

SoftwareRenderDevice::~SoftwareRenderDevice() = default;

float SoftwareRenderDevice::PixelDensity() const {
    if (window_ == nullptr) {
        return density_;
    }
    return window_->PixelDensity();
}

// Ids are slot numbers counted from 1, so id 1 is textures_[0]. A destroyed texture leaves a null
// slot, hence its id also gives null until the slot is reused.
const Image* SoftwareRenderDevice::Lookup(TextureId id) const {
    if (!id.valid() || id.index > textures_.size()) {
        return nullptr;
    }
    return textures_[id.index - 1].get();
}

TextureId SoftwareRenderDevice::CreateTexture(const Image& image) {
    return CreateTexture(Image(image));
}

TextureId SoftwareRenderDevice::CreateTexture(Image&& image) {
    ++textureChanges_;
    if (image.empty()) {
        LogError("Cannot create a texture from an empty image");
        return {};
    }
    auto copy = std::make_unique<Image>(std::move(image));
    // The lowest emptied slot is reused before the list grows: after destroying id 2 of three, the
    // next texture gets id 2 again. Slots are not erased, which would shift the other ids.
    auto free = std::find(textures_.begin(), textures_.end(), nullptr);
    if (free == textures_.end()) {
        textures_.push_back(std::move(copy));
        return {static_cast<std::uint32_t>(textures_.size())};
    }
    *free = std::move(copy);
    return {static_cast<std::uint32_t>(free - textures_.begin() + 1)};
}

Status SoftwareRenderDevice::UpdateTexture(TextureId id, int x, int row, const Image& image) {
    ++textureChanges_;
    if (Lookup(id) == nullptr || image.empty()) {
        std::string message = "UpdateTexture: unknown texture or empty image";
        LogError(message);
        return Status::Error(message);
    }
    Image& target = *textures_[id.index - 1];
    raster_.Forget(target);
    // Only the part inside the texture is copied, each pixel to its own place.
    const int x0 = std::max(x, 0), x1 = std::min(x + image.width(), target.width());
    const int r0 = std::max(row, 0), r1 = std::min(row + image.height(), target.height());
    for (int r = r0; r < r1; ++r) {
        // With x = -2 and an image 5 wide, x0 is 0 and x1 is 3 (in a texture at least that wide),
        // so each row skips 2 source pixels and copies 3. An image wholly to one side gives a
        // count of 0.
        std::copy_n(image.data() + static_cast<size_t>(r - row) * image.width() + (x0 - x),
                    std::max(x1 - x0, 0),
                    target.data() + static_cast<size_t>(r) * target.width() + x0);
    }
    return Status::Ok();
}

void SoftwareRenderDevice::DestroyTexture(TextureId id) {
    ++textureChanges_;
    if (Lookup(id) == nullptr) {
        return;
    }
    // Must come before the reset: a later image could be allocated at the same address and would
    // then match samples kept from this one.
    raster_.Forget(*textures_[id.index - 1]);
    textures_[id.index - 1].reset();
}

glm::ivec2 SoftwareRenderDevice::TextureSize(TextureId id) const {
    const Image* image = Lookup(id);
    return image != nullptr ? glm::ivec2{image->width(), image->height()} : glm::ivec2{0, 0};
}

Status SoftwareRenderDevice::ResizeOffscreen(glm::ivec2 pixels) {
    if (pixels.x < 1 || pixels.y < 1 || pixels.x > MAX_OFFSCREEN_SIDE ||
        pixels.y > MAX_OFFSCREEN_SIDE) {
        return Status::Error("a frame takes 1 to " + std::to_string(MAX_OFFSCREEN_SIDE) +
                             " pixels each way");
    }
    // Resize is tried only on a headless target; a window target, or a resize that fails, gets the
    // base class's answer and the current buffer stays in use.
    if (!target_->headless() || !target_->Resize(pixels)) {
        return RenderDevice::ResizeOffscreen(pixels);
    }
    // The old buffer is gone: draw into the new one at once (a draw or a read-back before the
    // next clear must not reach the freed pixels), and the next clear starts a whole frame.
    buffer_ = target_->Begin();
    raster_.SetTarget(buffer_.pixels, buffer_.width, buffer_.height, buffer_.pitch);
    frameOpen_ = false;
    damaged_.clear();
    return Status::Ok();
}

void SoftwareRenderDevice::StartFrame() {
    batchOpen_ = false;
    if (!clip_) {
        // A whole frame; clears under a clip add parts to the frame that is open.
        stats_ = {};
        damaged_.clear();
    }
    if (!frameOpen_) {
        // Also a frame drawn only under clips (its damage) counts from zero.
        stats_ = {};
        buffer_ = target_->Begin();
        raster_.SetTarget(buffer_.pixels, buffer_.width, buffer_.height, buffer_.pitch);
        frameOpen_ = true;
        damaged_.clear();
    }
    // Has to follow SetTarget, which drops the rasteriser's clip. clip_ outlives the frame, so it
    // is applied again here and its area noted for Present.
    if (clip_) {
        raster_.SetClip(clip_->x, clip_->y, clip_->x + clip_->w, clip_->y + clip_->h);
        damaged_.push_back(*clip_);
    }
}

void SoftwareRenderDevice::SetClip(std::optional<PixelBox> box) {
    if (!box) {
        clip_.reset();
        raster_.ClearClip();
        return;
    }
    // y up to rows from the top, within the frame.
    const int h = buffer_.height > 0 ? buffer_.height : PixelSize().y;
    const int w = buffer_.width > 0 ? buffer_.width : PixelSize().x;
    const int x0 = std::clamp(box->min.x, 0, w), x1 = std::clamp(box->max.x, x0, w);
    // In a frame 100 high, a box from y 10 to 30 becomes rows 70 to 90: the upper edge gives the
    // first row. Using r0 as the lower bound makes a box outside the frame, or an inverted one,
    // empty instead of negative in size.
    const int r0 = std::clamp(h - box->max.y, 0, h), r1 = std::clamp(h - box->min.y, r0, h);
    clip_ = PixelRect{x0, r0, x1 - x0, r1 - r0};
    raster_.SetClip(x0, r0, x1, r1);
}

void SoftwareRenderDevice::Clear(Color color) {
    StartFrame();
    raster_.Clear(ToPixel(color));
}

void SoftwareRenderDevice::ClearGradient(Color top, Color bottom) {
    StartFrame();
    raster_.ClearGradient(top, bottom);
}

// Counts runs of one texture as single geometry calls: a run is added when the texture changes or
// at Flush. Textures 1, 1, 2 followed by Flush count as 2 calls.
void SoftwareRenderDevice::Begin(std::uint32_t texture) {
    if (batchOpen_ && texture != batchTexture_) {
        ++stats_.geometryCalls;
    }
    batchTexture_ = texture;
    batchOpen_ = true;
}

void SoftwareRenderDevice::Flush() {
    if (batchOpen_) {
        ++stats_.geometryCalls;
        batchOpen_ = false;
    }
}

void SoftwareRenderDevice::DrawQuads(std::span<const QuadDraw> quads) {
    const float height = static_cast<float>(buffer_.height);
    for (const QuadDraw& q : quads) {
        const Image* texture = Lookup(q.texture);
        // An invalid id is allowed and fills with the tint; only a valid id without an image is an
        // error, and it skips just that quad.
        if (q.texture.valid() && texture == nullptr) {
            DrawError("DrawQuad: unknown texture " + std::to_string(q.texture.index));
            continue;
        }
        Begin(q.texture.index);
        ++stats_.quads;
        std::array<glm::vec2, 4> corners;
        for (int i = 0; i < 4; ++i) {
            corners[i] = {q.corners[i].x, height - q.corners[i].y};
        }
        raster_.DrawQuad(texture, corners, q.uvs, ToPixel(q.tint));
    }
}

void SoftwareRenderDevice::DrawPolyline(std::span<const glm::vec2> points, float startWidth,
                                        float endWidth, Color startColor, Color endColor) {
    std::vector<StripVertex> strip;
    BuildPolylineStrip(points, startWidth, endWidth, startColor, endColor, buffer_.height, strip);
    if (strip.empty()) {
        return;
    }
    Begin(0);
    auto vertex = [&](size_t k) {
        return SoftwareRasterizer::Vertex{strip[k].position, {0, 0}, strip[k].color};
    };
    // Vertices come in pairs, and each step joins one pair to the next with two triangles: 6
    // vertices give a = 0 and 2, so four triangles. The count must be even, or a + 3 would run
    // past the end.
    for (size_t a = 0; a + 2 < strip.size(); a += 2) {
        raster_.DrawTriangle(nullptr, vertex(a), vertex(a + 1), vertex(a + 2));
        raster_.DrawTriangle(nullptr, vertex(a + 1), vertex(a + 3), vertex(a + 2));
    }
    ++stats_.polylines;
}

Result<Image> SoftwareRenderDevice::ReadPixels() {
    Flush();
    if (buffer_.pixels == nullptr || buffer_.width <= 0 || buffer_.height <= 0) {
        return EmptyFrameError();
    }
    auto image = std::make_unique<Image>(buffer_.width, buffer_.height);
    for (int row = 0; row < buffer_.height; ++row) {
        // Rows are located by pitch in bytes, since the buffer's rows may be longer than width
        // pixels, while the image's are packed.
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(buffer_.pixels) +
            static_cast<size_t>(row) * static_cast<size_t>(buffer_.pitch));
        std::uint32_t* to = image->data() + static_cast<size_t>(row) * buffer_.width;
        std::copy_n(from, buffer_.width, to);
        if (!headless()) {
            // A window surface does not keep alpha.
            for (int i = 0; i < buffer_.width; ++i) {
                to[i] |= 0xFF000000u;
            }
        }
    }
    return Result<Image>(std::move(image));
}

void SoftwareRenderDevice::Present() {
    Flush();
    if (frameOpen_) {
        const PixelRect whole{0, 0, buffer_.width, buffer_.height};
        // An empty list means "nothing changed" to Show, as PresentUnchanged uses it, so a frame
        // without damage records passes the whole buffer instead.
        target_->Show(damaged_.empty() ? std::span<const PixelRect>(&whole, 1)
                                       : std::span<const PixelRect>(damaged_));
        frameOpen_ = false;
        damaged_.clear();
    }
}

// A frame opened since the last present is still shown normally; only without one is the target
// told that nothing changed.
void SoftwareRenderDevice::PresentUnchanged() {
    Flush();
    if (frameOpen_) {
        Present();
        return;
    }
    target_->Show({});
}

}  // namespace platform
