#pragma once
// The win menu's buttons, arranged each time the menu opens: "Next" first and largest when the
// level just won has an open next level, then "Play again" and "Map"; without a next level
// "Play again" is the first and filled one.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross::content {

class WinMenuNext : public platform::Component {
public:
    platform::Ref<platform::SceneObject> next;
    platform::Ref<platform::SceneObject> playAgain;
    platform::Ref<platform::SceneObject> map;

    /// Shows or hides "Next" for the current level and places the three buttons.
    void Arrange();
    /// Starts the next open level of the current level (it becomes the current level).
    static void PlayNext();

    void OnEnable() override { Arrange(); }
};

}  // namespace sumcross::content
