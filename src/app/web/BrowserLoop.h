#pragma once
// The game in a web page (emscripten builds only): the browser owns the loop, so the start runs
// in short tasks of its own and the host's frames from its animation-frame callback instead of a
// blocking loop, and progress is copied to the browser's storage after every durable write.
// Also the functions the page calls into the running game (see page.js and the browser tests).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Host;
}  // namespace platform

namespace sumcross::web {

/// Asks the page to copy the data directory to the browser's storage after every write the
/// open preference store commits.
void SyncStorageAfterWrites();

/// How a game in a page starts: each of these runs in a browser task of its own, so the page
/// answers between them and no one task holds it up for long.
struct BrowserStart {
    /// The start's work before the host exists (the stores, the content), one step a task; a
    /// step that returns true has more to do and runs again in the next task.
    std::vector<std::function<bool()>> steps;
    /// Then makes the host (opening nothing yet: see HostDef::startInParts) and asks for the
    /// first scene; null when the start is refused (it has said why and closed the stores).
    std::function<std::unique_ptr<platform::Host>()> createHost;
    /// A start part of the host failed (no window, no renderer): says why.
    std::function<void(const std::string& error)> onStartFailed;
    /// Closes the stores, after the last frame or a failed start part.
    std::function<void()> onStop;
};

/// Runs `start`: its steps, the host, the host's start parts, each in a task of its own, then
/// one Host::RunFrame() per animation frame until the game stops; then destroys the host, calls
/// `onStop` and ends the program with the host's status (1 after a refused or failed start).
/// Returns at once: all of it runs after the caller has returned to the browser. The game's own
/// Quit asks the page to leave and plays on: the page stays if the browser refuses. A run with
/// a set number of frames (--frames) still ends after them.
void RunInBrowser(BrowserStart start);

}  // namespace sumcross::web
