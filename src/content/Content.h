#pragma once
// The game's scene content: its two scenes and the object templates they copy.

namespace sumcross::content {

/// Registers every scene and template of the game; call once at start-up.
void RegisterAll();

}  // namespace sumcross::content
