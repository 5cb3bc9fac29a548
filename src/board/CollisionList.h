#pragma once
// Keeps the objects whose colliders touch this object's triggers (a debugging aid: nothing in
// the game reads it).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class CollisionList : public platform::Component {
public:
    /// One entry per begun contact (an object may appear more than once); an entry whose object
    /// has been destroyed reads null.
    std::vector<platform::Ref<platform::SceneObject>> currentCollisions;

    void OnTriggerEnter(const platform::TriggerContact& contact) override;
    void OnTriggerExit(const platform::TriggerContact& contact) override;
};

}  // namespace sumcross
