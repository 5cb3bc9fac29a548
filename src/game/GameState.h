#pragma once
// What the puzzle scene is doing: gates picking tiles up and the win check.

namespace sumcross {

enum class GameState : int {
    Paused = 0,   // a new scene, or a pausing menu is open
    Playing = 1,  // tiles move, the win check runs
    Win = 2,      // final for the scene
};

/// The state's name as the scene dump and the page probe report it: "Paused", "Playing", "Win".
constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Playing:
            return "Playing";
        case GameState::Win:
            return "Win";
        case GameState::Paused:
            break;
    }
    return "Paused";
}

}  // namespace sumcross
