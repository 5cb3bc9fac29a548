#include "platform/services/Clipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// The share sheet where the browser has one (phones), else the clipboard; both need the tap
// that called us, which the page's event handler still holds.
EM_JS(void, sumcross_share_text, (const char* utf8), {
    const text = UTF8ToString(utf8);
    try {
        if (navigator.share) {
            navigator.share({text : text}).catch(function(){});
        } else if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(text).catch(function(){});
        }
    } catch (e) {
    }
});
#endif

namespace platform {

namespace {
std::string lastShared;
}

void Clipboard::Share(std::string_view text) {
    lastShared = std::string(text);
#ifdef __EMSCRIPTEN__
    sumcross_share_text(lastShared.c_str());
#else
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(lastShared.c_str()) != 0) {
        LogWarning(std::string("The clipboard refused the text: ") + SDL_GetError());
    }
#endif
    LogInfo("Shared: " + lastShared);
}

const std::string& Clipboard::Last() {
    return lastShared;
}

}  // namespace platform
