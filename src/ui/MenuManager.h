#pragma once
// The actions behind the puzzle scene's menu buttons, and the win menu for the win check.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class MenuManager : public platform::Component {
public:
    /// Objects that carry the ModalMenu of the pause and the win menu.
    platform::Ref<platform::SceneObject> PauseMenu;
    platform::Ref<platform::SceneObject> WinMenu;
    /// The card shown after a daily board is won (time, hints, streak, Share, Map).
    platform::Ref<platform::SceneObject> DailyWinMenu;

    /// Starts the stored current level.
    void Play();
    /// Resumes a paused game (time scale back to 1), then loads "LevelsMap".
    void ExitLevel();
    /// Opens the pause menu, only while Playing.
    void ShowPauseMenu();
    /// Opens the win menu, in any state.
    void ShowWinMenu();
    /// Opens the daily board's win card, in any state.
    void ShowDailyWinMenu();
    /// Closes the win menu and starts the current level again with a new puzzle.
    void PlayAgain();

    static constexpr const char* MAP_SCENE = "LevelsMap";
};

}  // namespace sumcross
