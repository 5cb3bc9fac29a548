#pragma once
// Starting and running the game itself (the sumcross executable with no command).

#include "app/GameOptions.h"

namespace sumcross {

/// Opens the data directory, the preference store and analytics, registers the content, opens
/// the host (window or headless) and loads the first scene: the level given with --level, else
/// the level map. Runs until quit, then destroys the scene, closes the stores and ends the process
/// with status 0, or 1 when the screenshot or scene dump could not be written (the OS takes back
/// the rest). Returns only when the game cannot start: EXIT_USAGE for an unknown level id, 1
/// when the window or the frame could not be made.
int RunGame(const GameOptions& options);

}  // namespace sumcross
