#pragma once
// The hint's part of the puzzle scene: the HintManager on the "GameEngine" object, the hint
// button wired to GetHint, the confirmation menu's "Watch a video" button (ShowAddAndHint) and
// the error dialog's message with its "Try again" button (GetHint).
//
// Objects found by name that other code relies on: "HintConfirmButton" in
// "HintConfirmationMenu", "HintRetryButton" in "HintErrorRetryDialog".

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross::content {

/// Call while the puzzle scene is being built, after its HUD and menus exist.
void BuildHintContent(platform::Scene& scene, platform::SceneObject* gameEngine);

inline constexpr const char* HINT_CONFIRM_BUTTON = "HintConfirmButton";
inline constexpr const char* HINT_RETRY_BUTTON = "HintRetryButton";

}  // namespace sumcross::content
