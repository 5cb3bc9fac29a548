/*
 * Keeps a cycle of symbol sets running around an unlocked map node. Start finds the level and
 * schedules Generate, which places one copy per symbol of a puzzle and starts FadeIn on the set.
 * FadeIn hands the same set to FadeOut, which calls Generate for the next one before dimming its
 * own. Each task holds its own list of references, so sets that overlap in time do not disturb
 * each other.
 */
#include "levels/map/LevelOrbitGenerator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/MathGenerator.h"
#include "game/SymbolMap.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/OrbitAround.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/TextMesh.h"

namespace sumcross {

namespace {

constexpr glm::vec3 FORWARD{0, 0, 1};
constexpr glm::vec3 UP{0, 1, 0};

// Equation strings use '*' and '/'; the map shows the signs a player knows.
std::string DisplayedSymbol(char c) {
    switch (c) {
        case '*':
            return "×";
        case '/':
            return "÷";
        default:
            return std::string(1, c);
    }
}

glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace

LevelOrbitGenerator::LevelOrbitGenerator() {
    // The name must match the string that Start passes to Invoke.
    ExposeMethod("Generate", &LevelOrbitGenerator::Generate);
}

float LevelOrbitGenerator::SpreadFactor(std::size_t cellCount) {
    // 25 cells give 1.5 / 1.5 = 1, 5 cells about 1.36 and an empty puzzle 1.5, so small puzzles
    // are spread wider and drawn larger.
    return 1.5f / (1.0f + 0.02f * static_cast<float>(cellCount));
}

void LevelOrbitGenerator::Start() {
    levelDef = nullptr;
    if (const LevelSelector* selector = Object().GetComponent<LevelSelector>()) {
        // Looks the id up afresh, because the selector's own levelDef does not follow when levelId
        // is assigned directly.
        levelDef = LevelsData::GetLevelById(selector->levelId);
    }
    Invoke("Generate", static_cast<float>(platform::Random::Range(0, 3)));
}

void LevelOrbitGenerator::Generate() {
    // Returning here starts no fade, so no further set follows from this call.
    if (levelDef == nullptr || prototypeOrbitingSymbol == nullptr ||
        LevelManager::IsLocked(*levelDef)) {
        return;
    }
    platform::SceneObject& node = Object();
    const glm::vec3 nodeScale = node.LocalScale();
    const float s = nodeScale.x;

    const float tilt =
        static_cast<float>(platform::Random::Range(-MAX_TILT_DEGREES, MAX_TILT_DEGREES));
    const glm::vec3 axis = AngleAxis(tilt, FORWARD) * UP;
    // At right angles to both axis and FORWARD, so the grid's x and y turn a symbol in different
    // directions.
    const glm::vec3 across = AngleAxis(90.0f, FORWARD) * axis;

    const EquationStrings strings = MathGenerator::GetMathStrings(*levelDef);
    const SymbolMap symbols = CreateSymbolsMap(*levelDef, strings);
    const float b = SpreadFactor(symbols.Size());

    SymbolSet texts;
    texts.reserve(symbols.Size());
    for (const auto& [cell, c] : symbols) {
        platform::SceneObject* copy =
            platform::Instantiate(*prototypeOrbitingSymbol, node.GetScene());
        platform::SceneObject* textObject = copy->FindChild(TEXT_CHILD);
        platform::TextMesh* text =
            textObject != nullptr ? textObject->GetComponent<platform::TextMesh>() : nullptr;
        if (text == nullptr) {
            // A template without its text cannot show anything: drop the copy.
            node.GetScene().DestroyImmediate(copy);
            continue;
        }
        texts.emplace_back(text);
        text->text = DisplayedSymbol(c);
        if (auto* orbit = textObject->GetComponent<OrbitAround>()) {
            orbit->objectToOrbit = &node;
            orbit->axis = axis;
        }

        // With 25 cells and no tilt, cell (2, 0) is turned 24 degrees away from FORWARD, while
        // cell (0, 0) stays on it.
        const glm::quat q1 = AngleAxis(-CELL_DEGREES * b * static_cast<float>(cell.x), axis);
        const glm::quat q2 = AngleAxis(-CELL_DEGREES * b * static_cast<float>(cell.y), across);
        const glm::quat r = q1 * q2;
        // r.y is a quaternion component between -1 and 1, so it changes the size by at most 1
        // percent.
        copy->SetLocalScale(nodeScale * (b * (1.0f - 0.01f * r.y)));
        const glm::vec3 centre = node.Position();
        copy->SetPosition(centre + (r * FORWARD) * (RADIUS_FACTOR * s));
        copy->LookAt(centre, UP);
        copy->SetParent(&node, true);
    }
    // Runs even for an empty set, which keeps the cycle going.
    StartTask(FadeIn(std::move(texts)));
}

void LevelOrbitGenerator::WriteAlpha(const SymbolSet& texts, float alpha) {
    for (const auto& ref : texts) {
        if (platform::TextMesh* text = ref.Get()) {
            text->color = text->color.WithAlpha(alpha);
        }
    }
}

platform::Task LevelOrbitGenerator::FadeIn(SymbolSet texts) {
    const float duration = FADE_IN_SECONDS;
    float pointInTime = 0;
    float alpha = 0;
    float alphaEffective = 0;
    do {
        alpha = std::clamp(pointInTime / duration, 0.0f, 1.0f);
        pointInTime += platform::Time::DeltaTime();
        // Both values start at 0, so the template's own colour stays until alpha passes 0.05,
        // after about 0.1 s.
        if (std::abs(alpha - alphaEffective) > ALPHA_WRITE_STEP) {
            alphaEffective = alpha;
            WriteAlpha(texts, alphaEffective);
        }
        co_await platform::NextFrame{};
    } while (alpha < 1.0f);
    StartTask(FadeOut(std::move(texts)));
}

platform::Task LevelOrbitGenerator::FadeOut(SymbolSet texts) {
    // Called before the loop so that the next set fades in while this one fades out. A set begun
    // at 0 s is gone at about 5 s, when the third set, begun at about 4 s, is already half faded
    // in.
    Generate();
    const float duration = FADE_OUT_SECONDS;
    float pointInTime = 0;
    float alpha = 1;
    float alphaEffective = 1;
    do {
        alpha = 1.0f - std::clamp(pointInTime / duration, 0.0f, 1.0f);
        pointInTime += platform::Time::DeltaTime();
        if (std::abs(alpha - alphaEffective) > ALPHA_WRITE_STEP) {
            alphaEffective = alpha;
            WriteAlpha(texts, alpha);
        }
        co_await platform::NextFrame{};
    } while (alpha > 0.0f);
    for (const auto& ref : texts) {
        if (platform::TextMesh* text = ref.Get()) {
            // The mesh sits on the "Text" child, so its parent is the whole copy to destroy.
            if (platform::SceneObject* copy = text->Object().Parent()) {
                copy->GetScene().Destroy(copy);
            }
        }
    }
}

}  // namespace sumcross
