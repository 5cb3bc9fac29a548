#include "platform/render/internal/RasterTarget.h"

#include <SDL.h>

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
    return s.format->BytesPerPixel == 4 && s.format->Rmask == 0x00FF0000u &&
           s.format->Gmask == 0x0000FF00u && s.format->Bmask == 0x000000FFu;
}

class WindowSurfaceTarget final : public RasterTarget {
public:
    explicit WindowSurfaceTarget(Window& window) : window_(window) {}
    ~WindowSurfaceTarget() override {
        if (staging_ != nullptr) {
            SDL_FreeSurface(staging_);
        }
    }

    RasterBuffer Begin() override {
        surface_ = SDL_GetWindowSurface(window_.sdl());
        if (surface_ == nullptr) {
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
    bool locked_ = false;
    bool warned_ = false;
    std::vector<SDL_Rect> rects_;
};

}  // namespace

std::unique_ptr<RasterTarget> MakeOffscreenTarget(int width, int height) {
    return std::make_unique<OffscreenTarget>(width, height);
}

std::unique_ptr<RasterTarget> MakeWindowSurfaceTarget(Window& window) {
    // Otherwise SDL shows the surface through a renderer texture: through software GL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window.sdl()) == nullptr) {
        LogWarning(std::string("No window surface: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<WindowSurfaceTarget>(window);
}

}  // namespace platform
