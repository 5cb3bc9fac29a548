#pragma once
// The game in a web page (emscripten builds only): the browser owns the loop, so the host's
// frames run from its animation-frame callback instead of a blocking loop, and progress is
// copied to the browser's storage after every durable write. Also the functions the page calls
// into the running game (see page.js and the browser tests).

#include <functional>
#include <memory>

namespace platform {
class Host;
}  // namespace platform

namespace sumcross::web {

/// Asks the page to copy the data directory to the browser's storage after every write the
/// open preference store commits.
void SyncStorageAfterWrites();

/// Takes the host over and runs one Host::RunFrame() per animation frame until the game stops;
/// then destroys the host, calls `onStop` (closing the stores) and ends the program with the
/// host's status. Returns at once: the frames run after the caller has returned to the browser.
/// The game's own Quit asks the page to leave and plays on: the page stays if the browser
/// refuses. A run with a set number of frames (--frames) still ends after them.
void RunInBrowser(std::unique_ptr<platform::Host> host, std::function<void()> onStop);

}  // namespace sumcross::web
