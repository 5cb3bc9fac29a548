#include "levels/map/LevelsMapLoader.h"

#include <string>
#include <vector>

#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "levels/map/LevelSelector.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace sumcross {

LevelsMapLoader::LevelsMapLoader() {
    ExposeMethod("SetCompleted", &LevelsMapLoader::SetCompleted);
    ExposeMethod("UnlockNextLevels", &LevelsMapLoader::UnlockNextLevels);
}

LevelSelector* LevelsMapLoader::FindSelector(const LevelDef& level) const {
    const std::vector<LevelSelector*> nodes =
        Object().GetScene().FindObjectsOfType<LevelSelector>();
    for (LevelSelector* node : nodes) {
        if (node->levelId == level.levelId) {
            return node;
        }
    }
    return nullptr;
}

void LevelsMapLoader::UpdateNextLevelLines(LevelSelector& node) {
    const LevelDef* level = LevelsData::GetLevelById(node.levelId);
    platform::SceneObject& nodeObject = node.Object();
    platform::Scene& scene = nodeObject.GetScene();
    for (platform::SceneObject* child : nodeObject.Children()) {
        if (child->CompareTag(LINE_TAG)) {
            scene.DestroyImmediate(child);
        }
    }
    if (level == nullptr || !level->nextLevels) {
        return;
    }
    for (const LevelDef* next : *level->nextLevels) {
        LevelSelector* target = FindSelector(*next);
        if (target == nullptr) {
            platform::LogInfo("Selector not found for level: " + next->levelId);
            continue;
        }
        platform::SceneObject* lineObject = scene.CreateObject("Line");
        lineObject->SetTag(LINE_TAG);
        lineObject->SetParent(&nodeObject, true);
        auto* line = lineObject->AddComponent<platform::LineRenderer>();
        line->material = lineMaterial;
        line->startWidth = LINE_WIDTH;
        line->endWidth = LINE_WIDTH;
        line->startColor = platform::Color::Black();
        line->endColor = platform::Color::Black();
        // Behind the nodes and their globes at the same depth.
        line->sortingOrder = -1;
        line->SetPositions({nodeObject.Position(), target->Object().Position()});
    }
}

void LevelsMapLoader::SetCompleted() {
    if (LevelManager::currentLevel == nullptr) {
        return;
    }
    if (LevelSelector* node = FindSelector(*LevelManager::currentLevel)) {
        node->SetCompleted(true);
    }
}

void LevelsMapLoader::UnlockNextLevels() {
    const LevelDef* current = LevelManager::currentLevel;
    if (current == nullptr || !current->nextLevels) {
        return;
    }
    for (const LevelDef* next : *current->nextLevels) {
        LevelSelector* node = FindSelector(*next);
        if (node == nullptr) {
            continue;
        }
        if (const LevelDef* level = LevelsData::GetLevelById(node->levelId)) {
            node->SetLocked(LevelManager::IsLocked(*level));
        }
    }
}

void LevelsMapLoader::QuitApplication() {
    platform::Application::Quit();
}

void LevelsMapLoader::Start() {
    const std::vector<LevelSelector*> nodes =
        Object().GetScene().FindObjectsOfType<LevelSelector>();
    for (LevelSelector* node : nodes) {
        if (const LevelDef* level = LevelsData::GetLevelById(node->levelId)) {
            node->SetCompleted(LevelManager::IsCompleted(*level));
            node->SetLocked(LevelManager::IsLocked(*level));
        } else {
            platform::LogWarning("Level node names no level of the catalogue: " + node->levelId);
        }
        UpdateNextLevelLines(*node);
    }

    // Only the presence of a won level matters: the replay is of the level just played.
    const LevelDef* current = LevelManager::currentLevel;
    if (!LastGameState::wonLevel || current == nullptr) {
        return;
    }
    if (LevelSelector* node = FindSelector(*current)) {
        node->SetCompleted(false);
    }
    if (current->nextLevels) {
        for (const LevelDef* next : *current->nextLevels) {
            if (LevelSelector* node = FindSelector(*next)) {
                node->SetLocked(true);
            }
        }
    }
    Invoke("SetCompleted", SET_COMPLETED_DELAY);
    Invoke("UnlockNextLevels", UNLOCK_NEXT_DELAY);
}

}  // namespace sumcross
