/*
 * Converts between packed 0xAARRGGBB pixels and the r, g, b, a byte order of PNG data, and gives
 * bounds-checked access to single pixels. SavePng and Load mirror each other through stb, and both
 * log a failure before returning it.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

// stb's single-file image reader and writer (libstb-dev), compiled here; PNG is all the game
// reads or writes, so SDL2_image and its codecs' libraries are not loaded at every start.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace platform {

// The sizes are clamped first and pixels_ is built from the members, which relies on their
// declaration order; -1 x 5 gives an empty vector. Widening to size_t before multiplying keeps the
// count from overflowing int.
Image::Image(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

Pixel Image::At(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) {
        return {};
    }
    const std::uint32_t v = pixels_[static_cast<size_t>(row) * width_ + x];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
}

// A write outside the image is dropped, so callers may draw shapes that hang over the edge.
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
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    // Shifting the value, not copying its bytes, gives the same order on any machine: 0x80FF4020
    // becomes 255, 64, 32, 128.
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const std::uint32_t v = pixels_[i];
        rgba[4 * i] = static_cast<std::uint8_t>(v >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(v);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(v >> 24);
    }
    if (stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4) == 0) {
        std::string message = "Cannot write PNG " + path + ": " + std::strerror(errno);
        LogError(message);
        return Status::Error(message);
    }
    return Status::Ok();
}

Result<Image> Image::Load(const std::string& path) {
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey, palette or RGB files to RGBA, with alpha 255
    // where the file has none, so the loop can step 4 bytes per pixel.
    std::uint8_t* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        std::string message = "Cannot read image " + path + ": " + stbi_failure_reason();
        LogError(message);
        return Result<Image>::Error(message);
    }
    auto image = std::make_unique<Image>(width, height);
    for (size_t i = 0; i < image->pixels_.size(); ++i) {
        const std::uint8_t* p = rgba + 4 * i;
        image->pixels_[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                            (std::uint32_t{p[1]} << 8) | p[2];
    }
    stbi_image_free(rgba);
    return Result<Image>(std::move(image));
}

}  // namespace platform
