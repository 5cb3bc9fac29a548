#pragma once
// Runs the puzzle scene's entry once the scene has loaded: clears the just-completed level,
// builds the board of the current level, fills the HUD and starts play.
//
// It listens to the scene-loaded event only while enabled, so it must live in the puzzle scene
// only: each load of that scene (also a reload for the next puzzle) runs the entry once.

#include "platform/core/Component.h"

namespace platform {
class Scene;
enum class LoadSceneMode;
}  // namespace platform

namespace sumcross {

class SceneLoader : public platform::Component {
public:
    /// The entry sequence; the scene and mode are not looked at.
    void OnSceneLoaded(platform::Scene& scene, platform::LoadSceneMode mode);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sumcross
