/*
 * Holds parts of the render device that do not depend on a back end: limited error logging, quad
 * building, the renderer option parser and saving a frame through the virtual ReadPixels.
 */
#include "platform/render/RenderDevice.h"

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr int MAX_DRAW_ERROR_LINES = 8;

}  // namespace

// The first 8 failures are logged, the ninth logs the closing notice, and later ones only count.
// The count is not reset between frames.
void RenderDevice::DrawError(const std::string& message) {
    if (drawErrors_ < MAX_DRAW_ERROR_LINES) {
        LogError(message);
    } else if (drawErrors_ == MAX_DRAW_ERROR_LINES) {
        LogError("Further render errors are not logged");
    }
    ++drawErrors_;
}

Result<Image> RenderDevice::EmptyFrameError() {
    const std::string message = "Cannot read back an empty frame";
    LogError(message);
    return Result<Image>::Error(message);
}

QuadDraw QuadDraw::Rect(TextureId texture, glm::vec2 min, glm::vec2 max, Color tint,
                        glm::vec2 uvMin, glm::vec2 uvMax) {
    QuadDraw q;
    q.texture = texture;
    q.corners = {glm::vec2{min.x, min.y}, glm::vec2{max.x, min.y}, glm::vec2{max.x, max.y},
                 glm::vec2{min.x, max.y}};
    // Texture rows run down while screen y runs up, so the bottom corners take uvMax.y.
    q.uvs = {glm::vec2{uvMin.x, uvMax.y}, glm::vec2{uvMax.x, uvMax.y}, glm::vec2{uvMax.x, uvMin.y},
             glm::vec2{uvMin.x, uvMin.y}};
    q.tint = tint;
    return q;
}

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
    // The match is exact, so "GPU" gives nullopt.
    if (text == "auto") {
        return RendererChoice::Auto;
    }
    if (text == "gpu") {
        return RendererChoice::Gpu;
    }
    if (text == "software") {
        return RendererChoice::Software;
    }
    return std::nullopt;
}

Status RenderDevice::SavePng(const std::string& path) {
    Result<Image> frame = ReadPixels();
    if (!frame) {
        return Status::Error(frame.error());
    }
    return frame->SavePng(path);
}

}  // namespace platform
