/*
 * Answers a tap on a locked level's node. OnPointerUp filters out drags, taps under an open menu
 * and levels that are not locked, then starts the shake timer and fills the toast with the text
 * from WhyLocked. Update runs the timer down and hands each frame's sideways shift to Offset.
 */
#include "content/LockedNodeFeedback.h"

#include <cmath>
#include <numbers>

#include "content/MapToast.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/MapScroller.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "ui/ModalMenu.h"

namespace sumcross::content {

std::string LockedNodeFeedback::WhyLocked(const LevelDef& level) {
    const LevelDef* before = nullptr;
    for (const auto& candidate : LevelsData::GetAllLevels()) {
        if (!candidate->nextLevels) {
            continue;
        }
        for (const LevelDef* next : *candidate->nextLevels) {
            if (next != &level) {
                continue;
            }
            // The first level leading here is kept unless it is locked and a later one is not;
            // once an unlocked one is held, nothing replaces it.
            if (before == nullptr ||
                (LevelManager::IsLocked(*before) && !LevelManager::IsLocked(*candidate))) {
                before = candidate.get();
            }
        }
    }
    return before != nullptr ? "Finish " + before->levelId + " first" : "Not open yet";
}

void LockedNodeFeedback::OnPointerUp(const platform::PointerEvent& event) {
    if (event.maxTravel > MapScroller::DragThresholdPixels() || ModalMenu::IsModalMenuOpen()) {
        return;
    }
    const platform::SceneObject* node = Object().Parent();
    const LevelSelector* selector = node != nullptr ? node->GetComponent<LevelSelector>() : nullptr;
    const LevelDef* level = selector != nullptr ? selector->levelDef : nullptr;
    if (level == nullptr || !LevelManager::IsLocked(*level)) {
        return;
    }
    // A second tap during a shake starts it over at full length.
    shaking_ = SHAKE_SECONDS;
    if (platform::SceneObject* toast = Object().GetScene().Find(TOAST)) {
        if (auto* t = toast->GetComponent<MapToast>()) {
            t->Show(level->name + "\n" + WhyLocked(*level));
        }
    }
}

void LockedNodeFeedback::Update() {
    if (shaking_ <= 0) {
        return;
    }
    shaking_ = std::max(0.0f, shaking_ - platform::Time::UnscaledDeltaTime());
    platform::Time::WakeWithin(0);  // a swing's turning point may repeat a frame
    // Four swings that die down, ending where the node was.
    const float t = SHAKE_SECONDS - shaking_;
    // A sixteenth of the way in, the sine is 1 and the fade 15/16, so the shift is 0.075.
    const float fade = shaking_ / SHAKE_SECONDS;
    Offset(shaking_ > 0 ? SHAKE_AMPLITUDE * fade *
                              std::sin(2 * std::numbers::pi_v<float> * 4 * t / SHAKE_SECONDS)
                        : 0);
}

void LockedNodeFeedback::Offset(float x) {
    platform::SceneObject* node = Object().Parent();
    if (node == nullptr) {
        return;
    }
    // The shift replaces the local x, so both parts must rest at x = 0. The node itself stays put,
    // and with it the button that takes the tap.
    for (const char* part : {LevelSelector::SPHERE_CHILD, "Label"}) {
        if (platform::SceneObject* o = node->FindChild(part)) {
            glm::vec3 p = o->LocalPosition();
            p.x = x;
            o->SetLocalPosition(p);
        }
    }
}

}  // namespace sumcross::content
