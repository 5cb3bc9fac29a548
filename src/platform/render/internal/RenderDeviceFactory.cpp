// The two RenderDevice factories, and the choice of back end for a window.
#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <SDL_opengl.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/internal/RasterTarget.h"
#include "platform/render/internal/SdlRenderDevice.h"
#include "platform/render/internal/SoftwareRenderDevice.h"
#include "platform/render/internal/WebGlRenderDevice.h"
#include "platform/render/internal/Window.h"

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
// Call it straight after the SDL call that failed, since a later SDL failure replaces the text.
std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}
#endif

/// Why a window should not use the GPU before anything of it is loaded (making a GL context
/// maps Mesa's LLVM, tens of megabytes, only to find it is software); empty when it may.
std::string ReasonAgainstGpuUpFront() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty and "0" all count as off; any other value, such as "1", counts as on.
    if (forced != nullptr && *forced != '\0' && std::string(forced) != "0") {
        return "LIBGL_ALWAYS_SOFTWARE is set";
    }
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::exists("/dev/dri", error)) {
        return "no GPU device (/dev/dri is missing)";
    }
#endif
    // Outside Linux, and in a page, this is the only answer, so the choice is left to the later
    // steps.
    return {};
}

#ifndef __EMSCRIPTEN__
/// Why the renderer SDL made is a software one; empty for a real GPU.
std::string SoftwareRendererReason(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A renderer that cannot be queried is not called software, so the caller keeps it.
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return {};
    }
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name) == "software") {
        return "SDL offers only its software renderer";
    }
    // A prefix test, so names such as "opengles2" match as well as "opengl".
    if (std::string(info.name).rfind("opengl", 0) == 0) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        // SDL's flags can say accelerated while the GL driver itself draws on the processor, so
        // the driver's own name is checked. The query needs a current GL context, which SDL's
        // renderer has just made.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
        if (name != nullptr) {
            const std::string gl = reinterpret_cast<const char*>(name);
            for (const char* soft : {"llvmpipe", "softpipe", "swrast"}) {
                if (gl.find(soft) != std::string::npos) {
                    return "OpenGL is " + gl + ", a software one";
                }
            }
        }
    }
    return {};
}

SDL_Renderer* CreateSdlRenderer(Window& window) {
    // Ordered from best to last resort: GPU with vsync, GPU without it, then SDL's software
    // renderer. Each failure is logged, and null comes back only when all three fail.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                               SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window.sdl(), -1, flags);
        if (renderer != nullptr) {
            return renderer;
        }
        LogWarning(SdlError("Renderer not available"));
    }
    return nullptr;
}

std::string Describe(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return "unknown";
    }
    return std::string(info.name) +
           ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync");
}
#endif

/// Our rasteriser into the window's surface; null (logged) when SDL gives no surface.
std::unique_ptr<RenderDevice> TrySoftware(Window& window, const std::string& reason) {
    // Logs nothing itself on failure, because the target factory has already given the reason.
    auto target = MakeWindowSurfaceTarget(window);
    if (target == nullptr) {
        return nullptr;
    }
    LogInfo("Renderer: our rasteriser into the window surface (" + reason + ")");
    return std::make_unique<SoftwareRenderDevice>(std::move(target), &window, 1.0f);
}

}  // namespace

// Software tries the window surface first, Auto does so only when something speaks against the
// GPU, and Gpu skips that step. A failed attempt is not final: control goes on to WebGL or SDL's
// renderer, and `why` carries the reason into the log line.
Result<RenderDevice> RenderDevice::CreateForWindow(Window& window, RendererChoice choice) {
    // Why SDL's renderer is the one, for the log line.
    std::string why = choice == RendererChoice::Gpu ? "--renderer gpu" : "a GPU renderer";
    const char* const NO_SURFACE = "our rasteriser has no window surface here";
    if (choice == RendererChoice::Software) {
        if (auto device = TrySoftware(window, "--renderer software")) {
            return Result<RenderDevice>(std::move(device));
        }
        why = NO_SURFACE;
    } else if (choice == RendererChoice::Auto) {
        const std::string reason = ReasonAgainstGpuUpFront();
        if (!reason.empty()) {
            if (auto device = TrySoftware(window, reason)) {
                return Result<RenderDevice>(std::move(device));
            }
            why = NO_SURFACE;
        }
    }
#ifdef __EMSCRIPTEN__
    // A page draws through WebGL itself: SDL's renderer would compile a dozen shaders
    // (video formats the game never shows) and wait for each before the first frame.
    if (auto device = WebGlRenderDevice::Create(window)) {
        LogInfo("Renderer: WebGL (" + why + ")");
        return Result<RenderDevice>(std::move(device));
    }
    // Tried only after WebGL failed. With the Software choice this is a second attempt, made
    // before giving up.
    if (auto device = TrySoftware(window, "no WebGL")) {
        return Result<RenderDevice>(std::move(device));
    }
    const std::string message = "Cannot create any renderer: no WebGL and no window surface";
    LogError(message);
    return Result<RenderDevice>::Error(message);
#else
    // Reads SDL's error when it is called, so the message tells of the latest failed creation.
    const auto noRenderer = [] {
        std::string message = SdlError("Cannot create any renderer");
        LogError(message);
        return Result<RenderDevice>::Error(message);
    };
    SDL_Renderer* renderer = CreateSdlRenderer(window);
    if (renderer == nullptr) {
        return noRenderer();
    }
    // Only Auto judges what SDL made. Gpu keeps even a software renderer, and Software gets here
    // only after the window surface has failed.
    if (choice == RendererChoice::Auto) {
        const std::string reason = SoftwareRendererReason(renderer);
        if (!reason.empty()) {
            // SDL does not allow a window surface and a renderer on one window together, so the
            // renderer has to go before the surface is tried.
            SDL_DestroyRenderer(renderer);
            if (auto device = TrySoftware(window, reason)) {
                return Result<RenderDevice>(std::move(device));
            }
            // The first renderer is gone and there is no surface either, so the same attempts run
            // again and their result is kept, software or not.
            renderer = CreateSdlRenderer(window);
            if (renderer == nullptr) {
                return noRenderer();
            }
            why = NO_SURFACE;
        }
    }
    LogInfo("Renderer: SDL " + Describe(renderer) + " (" + why + ")");
    // The device owns the renderer from here on and destroys it.
    return Result<RenderDevice>(std::make_unique<SdlRenderDevice>(renderer, window));
#endif
}

Result<RenderDevice> RenderDevice::CreateHeadless(int pixelWidth, int pixelHeight, float density) {
    // Either side being zero or negative is refused before a frame is allocated, for example
    // 0x600.
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        std::string message = "Headless frame size must be positive, got " +
                              std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
        LogError(message);
        return Result<RenderDevice>::Error(message);
    }
    return Result<RenderDevice>(std::make_unique<SoftwareRenderDevice>(
        MakeOffscreenTarget(pixelWidth, pixelHeight), nullptr, density));
}

// The answer of a device that does not override this; the error is returned without being logged.
Status RenderDevice::ResizeOffscreen(glm::ivec2 /*pixels*/) {
    return Status::Error("only an off-screen frame can be resized; a window's follows the window");
}

}  // namespace platform
