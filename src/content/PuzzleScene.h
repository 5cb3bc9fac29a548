#pragma once
// The puzzle scene "EmptySimple": camera, the "GameEngine" object (GameEngine, SceneLoader,
// WinChecker, MenuManager, HintManager), "MathCanvas", "WinSound", the HUD and the
// modal menus (pause, win, "HintConfirmationMenu", "HintErrorRetryDialog") under one parent
// "Menus".
//
// Objects found by name that other code relies on: "levelValue", "levelProgressSlider",
// "HintButton", "PauseButton"; in the menus "PauseMenu", "WinMenu", each with its "Screen",
// and the buttons "ResumeButton", "PauseMapButton", "SoundToggle", "PlayAgainButton",
// "WinMapButton", "HintCancelButton", "HintErrorCloseButton".

#include "game/LevelManager.h"

namespace sumcross::content {

inline constexpr const char* PUZZLE_SCENE = LevelManager::DEFAULT_SCENE;

/// Registers "EmptySimple" and the board templates it copies.
void RegisterPuzzleScene();

}  // namespace sumcross::content
