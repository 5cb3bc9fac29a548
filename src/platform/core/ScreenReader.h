#pragma once
// Words for a screen reader: the game says what just happened on screen ("row 2: 5 plus blank
// equals 7"), the platform passes it on (the web page reads it out through a live region).
// Without a listener the words go nowhere, as on the desktop today.

#include <functional>
#include <string>

namespace platform {

class ScreenReader {
public:
    using Listener = std::function<void(const std::string& words)>;

    /// Who hears the words from now on; an empty listener stops them.
    static void SetListener(Listener listener) { listener_ = std::move(listener); }
    static void Say(const std::string& words) {
        if (listener_ && !words.empty()) {
            listener_(words);
        }
    }

private:
    static inline Listener listener_;
};

}  // namespace platform
