#pragma once
// The puzzle scene's aids beyond the board itself: the kept board and undo (with its button),
// tap and keyboard placement, the marks of true equations and of a full board that is wrong.

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross::content {

/// Adds the undo button to the HUD canvas for the "GameEngine" object's BoardHistory (added
/// with the other components by AddPuzzleComponents) and the wrong board's sound; returns the
/// button, for the HUD's layout to place.
platform::SceneObject* BuildPlayAids(platform::Scene& scene, platform::SceneObject* engine,
                                     platform::SceneObject* canvas);

}  // namespace sumcross::content
