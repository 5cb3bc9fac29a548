#pragma once
// Starts a node's level when the player taps the node: sits on the node's child that carries the
// collider. A press that moved far enough to scroll the map is not a tap.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace sumcross {

class LevelDef;

class SelectorEventHandler : public platform::Component {
public:
    /// The animator on this object, if any; taken before the first frame, not used further.
    platform::Ref<platform::Animator> animator;
    /// The level of the parent node's LevelSelector, taken before the first frame.
    const LevelDef* levelDef = nullptr;

    void Start() override;
    bool ReceivesPointer() const override { return true; }
    /// Loads the level, unless it is locked, a modal menu is open, or the press was a drag.
    void OnPointerUp(const platform::PointerEvent& event) override;
};

}  // namespace sumcross
