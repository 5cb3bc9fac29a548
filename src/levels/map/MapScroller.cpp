/*
 * Moves the camera vertically, first to the current level's node and then with the player's drags.
 * Update records the pointer and camera height when a press begins and derives later heights from
 * that pair. Start and Update both move through ScrollTo, so ClampedY bounds them alike.
 */
#include "levels/map/MapScroller.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/UserData.h"
#include "levels/map/LevelSelector.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiSystem.h"
#include "ui/ModalMenu.h"

namespace sumcross {

float MapScroller::DragThresholdPixels() {
    return DRAG_THRESHOLD_POINTS * platform::Screen::Density();
}

platform::Camera* MapScroller::OwnCamera() const {
    return Object().GetComponent<platform::Camera>();
}

// With mapTop 2, mapBottom -10 and a half height of 4, the centre may lie from -6 to -2. A map
// shorter than the view is handled first, because std::clamp needs its lower bound not to exceed
// the upper.
float MapScroller::ClampedY(float y) const {
    const platform::Camera* camera = OwnCamera();
    const float half = camera != nullptr ? camera->orthographicSize : 0.0f;
    const float lowest = mapBottom + half;
    const float highest = mapTop - half;
    if (lowest > highest) {
        return (mapTop + mapBottom) * 0.5f;
    }
    return std::clamp(y, lowest, highest);
}

void MapScroller::ScrollTo(float y) {
    glm::vec3 p = Object().Position();
    p.y = ClampedY(y);
    Object().SetPosition(p);
}

void MapScroller::Start() {
    const std::string current = UserData::GetCurrentLevel();
    for (const LevelSelector* node : Object().GetScene().FindObjectsOfType<LevelSelector>()) {
        if (node->levelId == current) {
            ScrollTo(node->Object().Position().y);
            return;
        }
    }
    // No node carries the stored level, so the map opens at its top.
    ScrollTo(mapTop);
}

void MapScroller::Update() {
    const glm::vec2 pointer = platform::Input::PointerPosition();
    if (platform::Input::PointerWentDown()) {
        // Presses on widgets (the play button, an open menu) never scroll.
        tracking_ = platform::UiSystem::HitTest(Object().GetScene(), pointer) == nullptr &&
                    !ModalMenu::IsModalMenuOpen();
        dragging_ = false;
        pressPosition_ = pointer;
        pressCameraY_ = Object().Position().y;
        travel_ = 0;
        return;
    }
    if (!tracking_) {
        return;
    }
    if (platform::Input::PointerWentUp() || !platform::Input::PointerHeld()) {
        tracking_ = false;
        dragging_ = false;
        return;
    }
    // The largest distance counts, so a drag stays a drag when the pointer returns to where it
    // went down.
    travel_ = std::max(travel_, glm::distance(pointer, pressPosition_));
    if (travel_ > DragThresholdPixels()) {
        dragging_ = true;
    }
    if (dragging_) {
        const platform::Camera* camera = OwnCamera();
        const float unitsPerPixel = camera != nullptr ? camera->WorldUnitsPerPixel() : 0.0f;
        // The minus makes the map follow the pointer: at 0.01 units per pixel, a pointer y that
        // grows by 100 lowers the camera by 1.
        ScrollTo(pressCameraY_ - (pointer.y - pressPosition_.y) * unitsPerPixel);
    }
}

}  // namespace sumcross
