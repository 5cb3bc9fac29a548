#include "levels/map/LevelsMapLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/MapLayout.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "ui/Painted.h"

namespace sumcross {

namespace {

/// The first of `nodes` closer than `clearance` to the segment a-b, or null.
const glm::vec3* FirstInTheWay(glm::vec3 a, glm::vec3 b, const std::vector<glm::vec3>& nodes,
                               float clearance) {
    for (const glm::vec3& c : nodes) {
        if (MapLayout::DistanceToSegment(glm::vec2(c), glm::vec2(a), glm::vec2(b)) < clearance) {
            return &c;
        }
    }
    return nullptr;
}

/// The points of a line from `a` to `b` that keeps `clearance` from every one of `nodes`: a
/// bend beside each node in the way, on the side the straight line already passes, as far out
/// as it takes for both legs to clear it. Gives up (leaves the leg straight) after a few bends:
/// the layout keeps lines clear in all but tight spots.
void Route(glm::vec3 a, glm::vec3 b, const std::vector<glm::vec3>& nodes, float clearance,
           int bendsLeft, std::vector<glm::vec3>& out) {
    const glm::vec3* blocker = FirstInTheWay(a, b, nodes, clearance);
    if (blocker == nullptr || bendsLeft == 0) {
        out.push_back(b);
        return;
    }
    const glm::vec2 c(*blocker);
    glm::vec2 side = MapLayout::NearestOnSegment(c, glm::vec2(a), glm::vec2(b)) - c;
    if (glm::length(side) < 1e-4f) {  // straight through the centre: either side will do
        side = {a.y - b.y, b.x - a.x};
    }
    side = glm::normalize(side);
    glm::vec3 bend = a;
    for (float reach = clearance * 1.05f; reach < clearance * 4; reach *= 1.1f) {
        bend = glm::vec3(c + side * reach, a.z);
        if (MapLayout::DistanceToSegment(c, glm::vec2(a), glm::vec2(bend)) >= clearance &&
            MapLayout::DistanceToSegment(c, glm::vec2(bend), glm::vec2(b)) >= clearance) {
            break;
        }
    }
    Route(a, bend, nodes, clearance, bendsLeft - 1, out);
    Route(bend, b, nodes, clearance, bendsLeft - 1, out);
}

}  // namespace

LevelsMapLoader::LevelsMapLoader() {
    ExposeMethod("SetCompleted", &LevelsMapLoader::SetCompleted);
    ExposeMethod("UnlockNextLevels", &LevelsMapLoader::UnlockNextLevels);
}

LevelSelector* LevelsMapLoader::FindSelector(const LevelDef& level) const {
    return FindIn(Object().GetScene().FindObjectsOfType<LevelSelector>(), level);
}

LevelSelector* LevelsMapLoader::FindIn(const std::vector<LevelSelector*>& nodes,
                                       const LevelDef& level) {
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&level](const LevelSelector* n) {
        return n->levelId == level.levelId;
    });
    return found != nodes.end() ? *found : nullptr;
}

void LevelsMapLoader::UpdateNextLevelLines(LevelSelector& node) {
    DrawLines(node, Object().GetScene().FindObjectsOfType<LevelSelector>());
}

void LevelsMapLoader::DrawLines(LevelSelector& node, const std::vector<LevelSelector*>& nodes) {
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
        LevelSelector* target = FindIn(nodes, *next);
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
        // Opaque black in the light look (LINE_COLOR), light grey in the dark one.
        Painted::Paint(*line, PaletteRole::Line);
        // Behind the nodes and their globes at the same depth.
        line->sortingOrder = -1;
        std::vector<glm::vec3> points = {nodeObject.Position()};
        if (lineClearance > 0) {
            std::vector<glm::vec3> others;
            for (const LevelSelector* other : nodes) {
                if (other != &node && other != target) {
                    others.push_back(other->Object().Position());
                }
            }
            Route(nodeObject.Position(), target->Object().Position(), others, lineClearance, 3,
                  points);
        } else {
            points.push_back(target->Object().Position());
        }
        line->SetPositions(points);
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
        DrawLines(*node, nodes);
    }

    // Only the presence of a won level matters: the replay is of the level just played.
    const LevelDef* current = LevelManager::currentLevel;
    if (!LastGameState::wonLevel || current == nullptr) {
        return;
    }
    if (LevelSelector* node = FindIn(nodes, *current)) {
        node->SetCompleted(false);
    }
    if (current->nextLevels) {
        for (const LevelDef* next : *current->nextLevels) {
            if (LevelSelector* node = FindIn(nodes, *next)) {
                node->SetLocked(true);
            }
        }
    }
    Invoke("SetCompleted", SET_COMPLETED_DELAY);
    Invoke("UnlockNextLevels", UNLOCK_NEXT_DELAY);
}

}  // namespace sumcross
