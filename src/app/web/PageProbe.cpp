/*
 * Describes the active scene as one JSON object: its size, the board's tiles and cells, and the
 * centres of the widgets asked for by name. Positions start in world space, become screen pixels
 * in ToScreen and page coordinates in PagePoint. Reachable works on the middle form, so it must be
 * given the point before PagePoint converts it. Everything is read from the live scene during the
 * call, so a report holds only for that moment.
 */
#include "app/web/PageProbe.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/WindowPoints.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"

namespace sumcross::web {

namespace {

// Screen pixels (y up) to the page's CSS pixels (y down).
nlohmann::json PagePoint(glm::vec2 screen) {
    const glm::dvec2 page = platform::PixelsToWindowPoints(screen);
    return {{"x", page.x}, {"y", page.y}};
}

glm::vec2 ToScreen(const platform::SceneObject& object) {
    // The point is projected with z set to 0, whatever depth the object has. Without a main camera
    // the world x and y are returned unprojected.
    const platform::Camera* camera = platform::Camera::Main();
    const glm::vec3 world = object.Position();
    return camera != nullptr ? glm::vec2(camera->WorldToScreenPoint({world.x, world.y, 0}))
                             : glm::vec2(world);
}

bool Reachable(const platform::SceneObject& tile, glm::vec2 screen) {
    const platform::Scene& scene = platform::SceneManager::ActiveScene();
    // Interface elements are tested first, in screen pixels: one that is hit at this point covers
    // the tile whatever the physics test would find.
    if (platform::UiSystem::HitTest(scene, screen) != nullptr) {
        return false;
    }
    const platform::Collider2D* top = platform::Physics2D::OverlapPoint(glm::vec2(tile.Position()));
    // The collider may sit on a child of the tile, so the search climbs to the owning MathObject.
    // Another tile on top gives a different pointer and so false. The tile must have a MathObject
    // itself, since two nulls would compare equal; DescribeScreen skips objects without one.
    return top != nullptr &&
           top->Object().GetComponentInParent<MathObject>() == tile.GetComponent<MathObject>();
}

}  // namespace

std::string DescribeScreen(const std::vector<std::string_view>& widgets) {
    platform::Scene& scene = platform::SceneManager::ActiveScene();
    const float density = platform::Screen::Density();
    nlohmann::ordered_json report;
    report["scene"] = scene.Name();
    // Without an engine the "state" key is left out, so a reader must allow for its absence.
    if (const GameEngine* engine = GameEngine::Instance()) {
        report["state"] = GameStateName(engine->GameState());
    }
    // Dividing by the density turns pixels into page-sized units: 1170 pixels at density 3 become
    // 390.
    report["width"] = static_cast<float>(platform::Screen::Width()) / density;
    report["height"] = static_cast<float>(platform::Screen::Height()) / density;

    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (platform::SceneObject* object : LinkageUtils::FindAllMathObjects()) {
        const MathObject* tile = object->GetComponent<MathObject>();
        if (tile == nullptr) {
            continue;
        }
        const glm::vec2 screen = ToScreen(*object);
        // The symbol is wrapped in a string because the JSON library would write a bare char as a
        // number.
        nlohmann::ordered_json entry{{"symbol", std::string(1, tile->MathSymbol)}};
        entry.update(PagePoint(screen));
        entry["linked"] = static_cast<bool>(tile->linkedPlaceHolder);
        entry["reachable"] = Reachable(*object, screen);
        tiles.push_back(std::move(entry));
    }
    report["tiles"] = std::move(tiles);

    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (platform::SceneObject* object : LinkageUtils::FindAllPlaceHolders()) {
        const PlaceHolder* cell = object->GetComponent<PlaceHolder>();
        if (cell == nullptr) {
            continue;
        }
        nlohmann::ordered_json entry = PagePoint(ToScreen(*object));
        entry["filled"] = static_cast<bool>(cell->linkedMathObject);
        cells.push_back(std::move(entry));
    }
    report["cells"] = std::move(cells);

    // Starting from an explicit object makes an empty result print as {} instead of null.
    nlohmann::ordered_json found = nlohmann::ordered_json::object();
    for (std::string_view name : widgets) {
        const platform::SceneObject* object = scene.Find(name);
        const auto* element =
            object != nullptr ? object->GetComponent<platform::UiElement>() : nullptr;
        // A name that is not found, has no UiElement or is inactive gets no entry and raises no
        // error, so a missing key means the widget is not on show.
        if (element != nullptr && object->ActiveInHierarchy()) {
            found[std::string(name)] = PagePoint(element->ScreenRect().Center());
        }
    }
    report["widgets"] = std::move(found);
    return report.dump();
}

}  // namespace sumcross::web
