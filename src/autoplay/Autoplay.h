#pragma once
// Plays the puzzle scene by itself through the pointer alone, at a human pace: it reads the
// board (the cells of `GameEngine::equations`, the stored solution, tile and cell positions on
// the screen), then presses a tile, drags it over a few frames onto an empty cell, releases,
// waits for the link, and so on until the board is won; in the win menu it presses "Play again"
// at the button's rect; on the level map it presses "Play". It never calls the game's actions:
// every effect comes from the injected presses, drags and releases.
//
// Any arrangement that makes every equation true wins, so a tile is taken for its character, not
// for its identity; a tile lying in a cell whose character is not the solution's is moved out.
// Main thread only; one instance per run, fed every frame (`--autoplay`).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross {

class PlaceHolder;

class Autoplay {
public:
    /// Frames of a drag from the press to the drop.
    static constexpr int DRAG_FRAMES = 14;
    /// Frames between one move and the next.
    static constexpr int THINK_FRAMES = 8;
    /// Frames to wait for a dropped tile to link before trying another move.
    static constexpr int LINK_TIMEOUT_FRAMES = 45;
    /// Frames the win menu is looked at before "Play again" is pressed.
    static constexpr int MENU_FRAMES = 30;

    /// The frame to run instead of `real`: the back key and a quit request pass through, the
    /// pointer is the autoplayer's.
    platform::InputFrame Next(const platform::InputFrame& real);

    /// Drags made so far (each a press, a drag and a release on a tile).
    int Moves() const { return moves_; }
    /// Presses of the win menu's "Play again".
    int PlayAgainPresses() const { return playAgainPresses_; }

    static constexpr const char* WIN_MENU = "WinMenu";
    static constexpr const char* PLAY_AGAIN_BUTTON = "PlayAgainButton";
    /// The level map's button that continues the stored level.
    static constexpr const char* MAP_PLAY_BUTTON = "PlayButton";

private:
    enum class Phase { Think, Drag, Release, WaitForLink, MenuPress, MenuRelease };

    /// Presses the widget named `name` at the centre of its rect; false when there is none.
    bool PressWidget(const platform::Scene& scene, const char* name, platform::InputFrame& out);
    /// Picks the next move; false when there is nothing to do now.
    bool PlanMove();
    bool StartMove(platform::SceneObject* tile, glm::vec2 dropCentre, PlaceHolder* cell);
    glm::vec2 FreeSpot() const;
    void Reset();

    Phase phase_ = Phase::Think;
    std::uint64_t sceneId_ = 0;
    int wait_ = THINK_FRAMES;
    int step_ = 0;
    glm::vec2 pointer_{0, 0};
    // The move being made.
    platform::Ref<platform::SceneObject> tile_;
    platform::Ref<PlaceHolder> cell_;  // null when the tile is being moved out of the way
    glm::vec2 gripWorld_{0, 0};        // where the tile was pressed
    glm::vec2 gripOffset_{0, 0};       // grip minus the tile's centre
    glm::vec2 dropCentre_{0, 0};       // where the tile's centre should end
    std::vector<platform::Ref<platform::SceneObject>> failed_;  // tiles whose last move failed
    int moves_ = 0;
    int playAgainPresses_ = 0;
    bool pressingPlayAgain_ = false;  // the press under way is on "Play again"
};

}  // namespace sumcross
