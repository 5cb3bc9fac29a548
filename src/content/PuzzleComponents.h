#pragma once
// The components of the puzzle scene's "GameEngine" object, added in one place. The engine runs
// an object's components in the order they were added (Awake, Start and every Update), so this
// order is part of how the scene works:
//   GameEngine        first: its Awake registers the singleton the others read
//   SceneLoader       the entry sequence, on the scene-loaded event
//   WinChecker        colours the tiles and checks the board; it publishes each equation's
//                     result to the board's model, which the marks follow
//   TileKeepOut       keeps resting tiles out from under the HUD (physics steps)
//   CameraRefit       refits the camera after a resize
//   WinCelebration    after the WinChecker: it sees the win in the frame it happens
//   FirstDragHint     the first board's lesson
//   PlayClock         the seconds of play (after the WinChecker: the winning frame stops it)
//   MenuManager       the menus' actions
//   BackOpensPause    after the MenuManager it opens
//   HintManager       hints (BuildHintContent wires its widgets)
//   BoardHistory      kept board and undo (BuildPlayAids wires its button)
//   TapPlacement      taps and keys; after BoardHistory, which takes the undo key first
//   WrongBoardMarks   marks of a full wrong board
//   TrueEquationMarks badges of true equations
// tests/content/PuzzleComponentsTest.cpp holds the scene to it.

namespace platform {
class SceneObject;
}

namespace sumcross::content {

/// Adds every component of the "GameEngine" object, in the order above.
void AddPuzzleComponents(platform::SceneObject& engine);

}  // namespace sumcross::content
