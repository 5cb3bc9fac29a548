#pragma once
// Starting and running the game itself (the sumcross executable with no command).

#include "app/GameOptions.h"

namespace sumcross {

/// Opens the data directory, the preference store and analytics, registers the content, opens
/// the host (window or headless) and loads the first scene: the level given with --level, else
/// the level map. Runs until quit, then closes everything in reverse. Returns the exit status:
/// 0 on a clean exit, EXIT_USAGE for an unknown level id, 1 when the window, the frame or the
/// screenshot could not be made.
int RunGame(const GameOptions& options);

}  // namespace sumcross
