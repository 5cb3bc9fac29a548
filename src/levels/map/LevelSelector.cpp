/*
 * Stores a map node's level and its two marks, and passes the marks on to an animator when there
 * is one.
 */
#include "levels/map/LevelSelector.h"

#include "game/LevelsData.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

namespace sumcross {

void LevelSelector::SetLevelId(std::string value) {
    levelId = std::move(value);
    levelDef = LevelsData::GetLevelById(levelId);
}

void LevelSelector::SetLocked(bool value) {
    // Stored first, so Locked() is right even without an animator.
    locked = value;
    if (platform::Animator* a = animator.Get()) {
        a->SetBool(LOCKED_PARAM, value);
    }
}

void LevelSelector::SetCompleted(bool value) {
    completed = value;
    if (platform::Animator* a = animator.Get()) {
        a->SetBool(COMPLETED_PARAM, value);
    }
}

void LevelSelector::Awake() {
    // Marks set before this point reach only the fields, as animator is still null.
    if (platform::SceneObject* sphere = Object().FindChild(SPHERE_CHILD)) {
        animator = sphere->GetComponent<platform::Animator>();
    }
}

}  // namespace sumcross
