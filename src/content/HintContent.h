#pragma once
// The hint's part of the puzzle scene: the HintManager on the "GameEngine" object, the hint
// button wired to GetHint, the confirmation menu's "Watch a video" button (ShowAddAndHint) and
// the error dialog's message with its "Try again" button (GetHint).
//
// Objects found by name that other code relies on: the buttons named in hints/HintWidgetNames.h.

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross::content {

/// Call while the puzzle scene is being built, after its HUD and menus exist.
void BuildHintContent(platform::Scene& scene, platform::SceneObject* gameEngine);

}  // namespace sumcross::content
