#pragma once
// The puzzle scene's singleton: the game state and the board on screen, as the equations' cells
// and as the model of which tile lies where (BoardModel).

#include <cstdint>
#include <vector>

#include "game/GameState.h"
#include "game/engine/BoardModel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sumcross {

class PlaceHolder;

/// One equation of the board: its placeholders in character order. A crossing cell's
/// placeholder stands in both equations that cross there.
using Equation = std::vector<PlaceHolder*>;

/// What the player has spent on the board so far: what a solve records.
struct PlayTally {
    double seconds = 0;  ///< of play, paused time excluded
    int32_t moves = 0;   ///< tiles placed into cells while playing
    int32_t hints = 0;   ///< hints given
};

class GameEngine : public platform::Component {
public:
    /// The board's play so far (PlayClock counts the time).
    PlayTally tally;

    /// The board on screen, one entry per equation of the level, in the level's order.
    std::vector<Equation> equations;
    /// Which tile lies in which cell of `equations`, and who follows it.
    BoardModel board;

    sumcross::GameState GameState() const { return gameState_; }
    void SetGameState(sumcross::GameState state) { gameState_ = state; }

    /// The scene's GameEngine, or null when the scene has none (or it has been destroyed).
    static GameEngine* Instance() { return gameEngineInstance.Get(); }
    static inline platform::Ref<GameEngine> gameEngineInstance;

    /// Registers the GameEngine of the object named "GameEngine" as the singleton.
    void Awake() override;

    static constexpr const char* OBJECT_NAME = "GameEngine";

private:
    sumcross::GameState gameState_ = sumcross::GameState::Paused;
};

}  // namespace sumcross
