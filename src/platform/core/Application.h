#pragma once
// Ending the application from game code.

namespace platform {

class Application {
public:
    /// Asks the main loop to stop after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }

private:
    static inline bool quitRequested_ = false;
};

}  // namespace platform
