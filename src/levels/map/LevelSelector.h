#pragma once
// The root component of a level node on the map: which level the node stands for, and its
// "locked" and "completed" marks, shown through the animator of the node's "Sphere" child.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace sumcross {

class LevelDef;

class LevelSelector : public platform::Component {
public:
    /// The animator of the child named "Sphere"; taken in Awake, null when there is none.
    platform::Ref<platform::Animator> animator;
    /// The id of the node's level; assign it through SetLevelId so `levelDef` follows.
    std::string levelId;
    /// The catalogue level named by `levelId`, or null when no level has that id.
    const LevelDef* levelDef = nullptr;
    /// The values last given to the animator's "locked" and "completed" parameters.
    bool locked = false;
    bool completed = false;

    const std::string& LevelId() const { return levelId; }
    /// Stores the id and looks its level up in the catalogue (exact, case-sensitive).
    void SetLevelId(std::string value);
    bool Locked() const { return locked; }
    void SetLocked(bool value);
    bool Completed() const { return completed; }
    void SetCompleted(bool value);

    void Awake() override;

    static constexpr const char* SPHERE_CHILD = "Sphere";
    static constexpr const char* LOCKED_PARAM = "locked";
    static constexpr const char* COMPLETED_PARAM = "completed";
};

}  // namespace sumcross
