#pragma once
// Hands a line of text to the player to paste or send on: SDL's clipboard on the desktop
// (while the video subsystem runs), the Web Share API in the browser, else the browser's
// clipboard. Headless runs have neither; the text is still kept (Last) and logged, so tests
// and scripts read what a player would have got. Main thread only.
//
// Supports plain UTF-8 text only; no images, no reading the clipboard back.

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
public:
    /// Offers `text`; logs "Shared: <text>" at info level, or a warning when the system
    /// clipboard refused it. Never blocks.
    static void Share(std::string_view text);
    /// The last text offered in this run ("" before the first).
    static const std::string& Last();
};

}  // namespace platform
