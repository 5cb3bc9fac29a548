#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u) {}

Pixel Image::At(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) {
        return {};
    }
    const std::uint32_t v = pixels_[static_cast<size_t>(row) * width_ + x];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
}

void Image::Set(int x, int row, Pixel p) {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) {
        return;
    }
    pixels_[static_cast<size_t>(row) * width_ + x] =
        (std::uint32_t{p.a} << 24) | (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
}

Status Image::SavePng(const std::string& path) const {
    if (empty()) {
        std::string message = "Cannot save an empty image to " + path;
        LogError(message);
        return Status::Error(message);
    }
    // SDL only reads the pixels here, the const_cast does not lead to a write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels_.data()), width_,
                                           height_, 32, pitch(), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        std::string message = std::string("Cannot wrap image for saving: ") + SDL_GetError();
        LogError(message);
        return Status::Error(message);
    }
    const int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        std::string message = "Cannot write PNG " + path + ": " + IMG_GetError();
        LogError(message);
        return Status::Error(message);
    }
    return Status::Ok();
}

Result<Image> Image::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        std::string message = "Cannot read image " + path + ": " + IMG_GetError();
        LogError(message);
        return Result<Image>::Error(message);
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        std::string message = "Cannot convert image " + path + ": " + SDL_GetError();
        LogError(message);
        return Result<Image>::Error(message);
    }
    auto image = std::make_unique<Image>(argb->w, argb->h);
    if (SDL_LockSurface(argb) != 0) {
        std::string message = "Cannot lock image " + path + ": " + SDL_GetError();
        SDL_FreeSurface(argb);
        LogError(message);
        return Result<Image>::Error(message);
    }
    for (int row = 0; row < argb->h; ++row) {
        std::memcpy(image->data() + static_cast<size_t>(row) * argb->w,
                    static_cast<const std::uint8_t*>(argb->pixels) + row * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return Result<Image>(std::move(image));
}

}  // namespace platform
