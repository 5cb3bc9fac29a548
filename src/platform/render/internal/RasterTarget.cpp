/*
 * Gives the rasteriser 32-bit pixels to draw into and puts the finished rectangles on screen. Each
 * frame runs in a fixed order: Begin hands out the buffer, the caller draws, then Show takes the
 * rectangles that changed. The buffer must be fetched again each frame, since Begin may return
 * another one after a size change, and null pixels mean there is nothing to draw into this time.
 * Frames are kept between calls, so pixels outside the changed rectangles stay as they were. The
 * window factory tests that drawing is possible first and returns null otherwise, which lets its
 * caller choose another back end.
 */
#include "platform/render/internal/RasterTarget.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <glm/common.hpp>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

class OffscreenTarget final : public RasterTarget {
public:
    OffscreenTarget(int width, int height) : frame_(width, height) {}
    RasterBuffer Begin() override {
        return {frame_.data(), frame_.width(), frame_.height(), frame_.pitch()};
    }
    glm::ivec2 Size() const override { return {frame_.width(), frame_.height()}; }
    // The new frame does not carry the old picture over, so everything must be drawn again, into a
    // buffer taken from a fresh Begin.
    bool Resize(glm::ivec2 pixels) override {
        frame_ = Image(pixels.x, pixels.y);
        return true;
    }
    void Show(std::span<const PixelRect>) override {}
    bool headless() const override { return true; }

private:
    Image frame_;
};

/// The layout our rasteriser writes (the alpha byte is ignored by an XRGB surface).
bool DrawableDirectly(const SDL_Surface& s) {
    // In a 0xAARRGGBB word red sits in bits 16 to 23, hence the red mask 0x00FF0000. A 16-bit
    // surface fails on its byte count, and one with red in the low byte fails on its masks.
    return s.format->BytesPerPixel == 4 && s.format->Rmask == 0x00FF0000u &&
           s.format->Gmask == 0x0000FF00u && s.format->Bmask == 0x000000FFu;
}

// Draws straight into SDL's window surface when the layout matches, holding its lock from Begin to
// Show; otherwise it draws into staging_, and Show converts the changed parts.
class WindowSurfaceTarget final : public RasterTarget {
public:
    explicit WindowSurfaceTarget(Window& window) : window_(window) {}
    // Only the staging surface is freed here: the window surface belongs to SDL.
    ~WindowSurfaceTarget() override {
        if (staging_ != nullptr) {
            SDL_FreeSurface(staging_);
        }
    }

    RasterBuffer Begin() override {
        // Asked for on every frame because a resize makes the old surface invalid; SDL returns the
        // same one while it is still good.
        surface_ = SDL_GetWindowSurface(window_.sdl());
        if (surface_ == nullptr) {
            // Begin and Show share this flag, so a failure that lasts is logged once and not on
            // every frame.
            if (!warned_) {
                LogError(std::string("Cannot get the window surface: ") + SDL_GetError());
                warned_ = true;
            }
            return {};
        }
        if (DrawableDirectly(*surface_)) {
            if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
                return {};
            }
            // Remembered for Show, which must unlock exactly when this call locked.
            locked_ = SDL_MUSTLOCK(surface_);
            return {static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                    surface_->pitch};
        }
        // Another pixel layout: draw into a frame of our own and convert while showing.
        if (staging_ == nullptr || staging_->w != surface_->w || staging_->h != surface_->h) {
            if (staging_ != nullptr) {
                SDL_FreeSurface(staging_);
            }
            staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
            if (staging_ == nullptr) {
                return {};
            }
            // SDL blends surfaces that have an alpha channel by default; a plain copy is needed so
            // that the frame's alpha does not mix it with what the window showed before.
            SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
        }
        return {static_cast<std::uint32_t*>(staging_->pixels), staging_->w, staging_->h,
                staging_->pitch};
    }

    glm::ivec2 Size() const override { return window_.SizeInPixels(); }

    void Show(std::span<const PixelRect> damaged) override {
        if (surface_ == nullptr) {
            return;
        }
        // Unlocked before the check for an empty list, so a frame without changes also releases
        // its lock, and before the update, which needs an unlocked surface.
        if (locked_) {
            SDL_UnlockSurface(surface_);
            locked_ = false;
        }
        rects_.clear();
        for (const PixelRect& r : damaged) {
            rects_.push_back({r.x, r.y, r.w, r.h});
        }
        if (rects_.empty()) {
            return;
        }
        if (!DrawableDirectly(*surface_) && staging_ != nullptr) {
            for (SDL_Rect& r : rects_) {
                // SDL writes the clipped rectangle back into the destination argument; the copy
                // keeps r unchanged for the update call below.
                SDL_Rect to = r;
                SDL_BlitSurface(staging_, &r, surface_, &to);
            }
        }
        if (SDL_UpdateWindowSurfaceRects(window_.sdl(), rects_.data(),
                                         static_cast<int>(rects_.size())) != 0 &&
            !warned_) {
            LogError(std::string("Cannot show the window surface: ") + SDL_GetError());
            warned_ = true;
        }
    }

    bool headless() const override { return false; }

private:
    Window& window_;
    SDL_Surface* surface_ = nullptr;  // SDL's, valid until the window changes size
    SDL_Surface* staging_ = nullptr;  // owned
    // True from a Begin that locked surface_ until the next Show.
    bool locked_ = false;
    bool warned_ = false;
    std::vector<SDL_Rect> rects_;
};

#ifdef __EMSCRIPTEN__
/// The page's canvas through a 2D context, at the canvas's own pixel size (SDL's window surface
/// in a page has one pixel per point, a quarter of a phone's): the frame lives here, and the
/// rectangles that changed are put on the canvas.
class CanvasTarget final : public RasterTarget {
public:
    explicit CanvasTarget(Window& window) : window_(window) {}

    RasterBuffer Begin() override {
        // A canvas of zero width or height still gets a frame of at least one pixel: 0 x 600
        // becomes 1 x 600.
        const glm::ivec2 size = glm::max(window_.SizeInPixels(), glm::ivec2{1, 1});
        if (size.x != frame_.width() || size.y != frame_.height()) {
            frame_ = Image(size.x, size.y);
        }
        return {frame_.data(), frame_.width(), frame_.height(), frame_.pitch()};
    }

    glm::ivec2 Size() const override { return window_.SizeInPixels(); }

    void Show(std::span<const PixelRect> damaged) override {
        for (const PixelRect& r : damaged) {
            // Clips the rectangle to the frame so the copy below stays inside both buffers. With a
            // frame 100 pixels wide and high, x = -4, y = 10, w = 20, h = 8 gives columns 0 to 15
            // and rows 10 to 17: 16 * 8 * 4 = 512 bytes.
            const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
            const int x1 = std::min(r.x + r.w, frame_.width());
            const int y1 = std::min(r.y + r.h, frame_.height());
            if (x1 <= x0 || y1 <= y0) {
                continue;
            }
            // The canvas takes R, G, B, A bytes; our pixels are 0xAARRGGBB words.
            rgba_.resize(static_cast<std::size_t>(x1 - x0) * (y1 - y0) * 4);
            std::uint8_t* to = rgba_.data();
            for (int row = y0; row < y1; ++row) {
                const std::uint32_t* from =
                    frame_.data() + static_cast<std::size_t>(row) * frame_.width() + x0;
                for (int x = x0; x < x1; ++x, ++from, to += 4) {
                    // The word 0xFF204060 becomes the bytes 0x20, 0x40, 0x60, 255; the frame's own
                    // alpha is not passed on.
                    to[0] = static_cast<std::uint8_t>(*from >> 16);
                    to[1] = static_cast<std::uint8_t>(*from >> 8);
                    to[2] = static_cast<std::uint8_t>(*from);
                    to[3] = 255;
                }
            }
            // The typed array is a view of rgba_ in the program's memory, not a copy. putImageData
            // copies the pixels before it returns, so rgba_ can be reused for the next rectangle.
            // HEAPU8 is read on each call because growing the memory replaces its buffer.
            EM_ASM(
                {
                    const canvas = Module.canvas;
                    // The context made when the target was (the same one each time).
                    const context = canvas.getContext('2d', {alpha : false});
                    if (!context)
                        return;
                    const pixels = new Uint8ClampedArray(HEAPU8.buffer, $0, $3 * $4 * 4);
                    context.putImageData(new ImageData(pixels, $3, $4), $1, $2);
                },
                rgba_.data(), x0, y0, x1 - x0, y1 - y0);
        }
    }

    bool headless() const override { return false; }

private:
    Window& window_;
    Image frame_;
    std::vector<std::uint8_t> rgba_;  // the rectangle being shown, in the canvas's byte order
};
#endif

}  // namespace

std::unique_ptr<RasterTarget> MakeOffscreenTarget(int width, int height) {
    return std::make_unique<OffscreenTarget>(width, height);
}

std::unique_ptr<RasterTarget> MakeWindowSurfaceTarget(Window& window) {
#ifdef __EMSCRIPTEN__
    // A canvas keeps the kind of context it gave first: success here rules out WebGL on it later,
    // and this fails if WebGL already has it.
    const bool canvas2d =
        EM_ASM_INT({ return Module.canvas.getContext('2d', {alpha : false}) ? 1 : 0; });
    if (!canvas2d) {
        LogWarning("No 2D context on the page's canvas");
        return nullptr;
    }
    return std::make_unique<CanvasTarget>(window);
#else
    // Otherwise SDL shows the surface through a renderer texture: through software GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only a test: the surface is SDL's and Begin asks for it again. The hint above has to be set
    // before this first request, which is when SDL chooses how to show the surface.
    if (SDL_GetWindowSurface(window.sdl()) == nullptr) {
        LogWarning(std::string("No window surface: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<WindowSurfaceTarget>(window);
#endif
}

}  // namespace platform
