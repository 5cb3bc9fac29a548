#pragma once
// Pausing and resuming play: the game state and the global time scale together.

namespace sumcross {

class Game {
public:
    /// Playing → Paused, time scale 0. Does nothing without a live GameEngine or in any other
    /// state (a win is never paused).
    static void Pause();
    /// Paused → Playing, time scale 1. Does nothing without a live GameEngine or in any other
    /// state.
    static void Resume();
};

}  // namespace sumcross
