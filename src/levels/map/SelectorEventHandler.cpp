/*
 * Looks up the parent node's level once at the start and loads it when a press is released as a
 * tap.
 */
#include "levels/map/SelectorEventHandler.h"

#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/MapScroller.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "ui/ModalMenu.h"

namespace sumcross {

void SelectorEventHandler::Start() {
    animator = Object().GetComponent<platform::Animator>();
    // Stays null without a parent or a LevelSelector on it, and releases then do nothing.
    levelDef = nullptr;
    if (platform::SceneObject* parent = Object().Parent()) {
        if (const LevelSelector* selector = parent->GetComponent<LevelSelector>()) {
            levelDef = LevelsData::GetLevelById(selector->levelId);
        }
    }
}

void SelectorEventHandler::OnPointerUp(const platform::PointerEvent& event) {
    // The same press scrolled the map.
    if (event.maxTravel > MapScroller::DragThresholdPixels()) {
        return;
    }
    // The null check must come first, since IsLocked takes the level by reference.
    if (levelDef == nullptr || LevelManager::IsLocked(*levelDef)) {
        return;
    }
    if (ModalMenu::IsModalMenuOpen()) {
        return;
    }
    LevelManager::LoadLevel(*levelDef);
}

}  // namespace sumcross
