#include "board/CollisionList.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace sumcross {

void CollisionList::OnTriggerEnter(const platform::TriggerContact& contact) {
    currentCollisions.push_back(contact.otherObject);
}

void CollisionList::OnTriggerExit(const platform::TriggerContact& contact) {
    // A destroyed other side arrives as null and matches the first entry that reads null.
    auto it = std::find_if(currentCollisions.begin(), currentCollisions.end(),
                           [&](const auto& entry) { return entry.Get() == contact.otherObject; });
    if (it != currentCollisions.end()) {
        currentCollisions.erase(it);
    }
}

}  // namespace sumcross
