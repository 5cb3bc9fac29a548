/*
 * Starts SDL video, opens one window and hands it out in a unique_ptr whose destruction closes it.
 * A successful start of the video subsystem is paired with one quit, made by Create when the
 * window cannot be opened and by the destructor otherwise. The size methods ask SDL for the
 * current values, and PixelDensity derives its ratio from them.
 */
#include "platform/render/internal/Window.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace platform {

Result<Window> Window::Create(const WindowDef& def) {
    if (!def.appId.empty()) {
        // SDL 2.26 reads these when its video driver starts; a class the user set stays.
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", def.appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", def.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string message = std::string("Cannot start SDL video: ") + SDL_GetError();
        LogError(message);
        return Result<Window>::Error(message);
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (def.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (window == nullptr) {
        std::string message = std::string("Cannot create window: ") + SDL_GetError();
        LogError(message);
        // No Window exists yet, so no destructor would undo the start above. The SDL error is
        // already copied into the message by now.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Result<Window>::Error(message);
    }
    return Result<Window>(std::unique_ptr<Window>(new Window(window)));
}

Window::~Window() {
    // The window goes first, while the subsystem it belongs to still runs.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::SizeInPoints() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::ResizeInPoints(glm::ivec2 points) {
    SDL_SetWindowSize(window_, points.x, points.y);
}

glm::ivec2 Window::SizeInPixels() const {
    glm::ivec2 size{0, 0};
    SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
    return size;
}

float Window::PixelDensity() const {
    const glm::ivec2 points = SizeInPoints();
    const glm::ivec2 pixels = SizeInPixels();
    // Only widths are compared: 1080 pixels over 540 points give 2.0. A zero width gives 1 instead
    // of a division by zero.
    return points.x > 0 ? static_cast<float>(pixels.x) / static_cast<float>(points.x) : 1.0f;
}

}  // namespace platform
