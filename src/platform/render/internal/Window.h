#pragma once
// The game's one desktop/phone window: resizable, high-DPI aware, upright (540x960 points by
// default). Owns the SDL video subsystem for its lifetime. Not used in headless runs.

#include <glm/vec2.hpp>
#include <string>

#include "platform/core/Status.h"

struct SDL_Window;

namespace platform {

struct WindowDef {
    std::string title = "Sumcross";
    /// The name desktops group the window by (X11 WM_CLASS, Wayland app id): the name of the
    /// game's desktop entry. Empty: SDL's default, the program's name.
    std::string appId{};
    int width = 540;   ///< points (window coordinates)
    int height = 960;  ///< points
    bool resizable = true;
};

class Window {
public:
    /// Starts SDL video and opens the window. Fails (logged) with no display.
    static Result<Window> Create(const WindowDef& def = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in window points (what the OS calls the window size).
    glm::ivec2 SizeInPoints() const;
    /// Size of the drawable area in pixels; larger than the point size on high-DPI screens.
    glm::ivec2 SizeInPixels() const;
    /// Pixels per point (1 on ordinary screens).
    float PixelDensity() const;
    /// Asks for a new size in points; the window system answers with a resize event.
    void ResizeInPoints(glm::ivec2 points);

    /// For other platform classes only.
    SDL_Window* sdl() const { return window_; }

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    SDL_Window* window_ = nullptr;
};

}  // namespace platform
