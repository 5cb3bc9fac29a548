/*
 * Assembles the puzzle object through a run of AddComponent calls whose sequence is itself the
 * behaviour: moving a line changes which component acts first in a frame. The scene's builders
 * later fetch components from this object by type, so it has to be filled before they run.
 */
#include "content/PuzzleComponents.h"

#include "board/BoardHistory.h"
#include "board/CameraRefit.h"
#include "board/PlayClock.h"
#include "board/SceneLoader.h"
#include "board/TapPlacement.h"
#include "board/TileKeepOut.h"
#include "board/TrueEquationMarks.h"
#include "board/WinChecker.h"
#include "board/WrongBoardMarks.h"
#include "content/BackOpensPause.h"
#include "content/FirstDragHint.h"
#include "content/WinCelebration.h"
#include "game/engine/GameEngine.h"
#include "hints/HintManager.h"
#include "platform/core/SceneObject.h"
#include "ui/MenuManager.h"

namespace sumcross::content {

void AddPuzzleComponents(platform::SceneObject& engine) {
    engine.AddComponent<GameEngine>();
    engine.AddComponent<SceneLoader>();
    engine.AddComponent<WinChecker>();
    engine.AddComponent<TileKeepOut>();
    engine.AddComponent<CameraRefit>();
    engine.AddComponent<WinCelebration>();
    engine.AddComponent<FirstDragHint>();
    engine.AddComponent<PlayClock>();
    // BuildPuzzleScene fetches this one and hands it to the HUD and the menus.
    engine.AddComponent<MenuManager>();
    // BuildMenus gives it the pause menu to open.
    engine.AddComponent<BackOpensPause>();
    engine.AddComponent<HintManager>();
    engine.AddComponent<BoardHistory>();
    engine.AddComponent<TapPlacement>();
    engine.AddComponent<WrongBoardMarks>();
    engine.AddComponent<TrueEquationMarks>();
}

}  // namespace sumcross::content
