/*
 * Writes the game state, the tiles and the cells of the running puzzle into a JSON object.
 * BoardCells() pairs each distinct cell with its grid position, and AddBoardToSceneDump() uses
 * that list twice: to look up the cell a tile is linked to, and to write the cell entries. Without
 * a GameEngine the cell list is empty, but the keys are still written.
 */
#include "board/BoardDump.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/PlayedBoard.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ScreenRect.h"
#include "ui/ModalMenu.h"

namespace sumcross {

namespace {

using Json = nlohmann::ordered_json;

Json RectOf(const platform::SceneObject& object) {
    const auto rect = platform::WindowRectOf(object);
    return rect ? Json(*rect) : Json(nullptr);
}

// Every placeholder of the board with its grid cell, in board order, each once.
std::vector<std::pair<PlaceHolder*, Json>> BoardCells(const GameEngine& engine) {
    const LevelDef* level = PlayedBoard::Layout();
    // Equations are matched to their placements by index, so positions are used only when both
    // counts agree; otherwise they stay null.
    const bool placed = level != nullptr && level->equations.size() == engine.equations.size();
    std::vector<std::pair<PlaceHolder*, Json>> cells;
    std::map<const PlaceHolder*, bool> seen;
    for (size_t i = 0; i < engine.equations.size(); ++i) {
        for (size_t j = 0; j < engine.equations[i].size(); ++j) {
            PlaceHolder* cell = engine.equations[i][j];
            // emplace() reports false for a cell already seen, so a crossing cell keeps the
            // position worked out from its first equation.
            if (cell == nullptr || !seen.emplace(cell, true).second) {
                continue;
            }
            Json at = nullptr;
            if (placed) {
                const GridCell c = level->equations[i].CellOf(static_cast<int32_t>(j));
                at = Json::array({c.x, c.y});
            }
            cells.emplace_back(cell, std::move(at));
        }
    }
    return cells;
}

}  // namespace

void AddBoardToSceneDump(Json& dump) {
    const GameEngine* engine = GameEngine::Instance();
    dump["gameState"] =
        engine != nullptr ? Json(GameStateName(engine->GameState())) : Json(nullptr);
    dump["modalOpen"] = ModalMenu::IsModalMenuOpen();

    const auto cells =
        engine != nullptr ? BoardCells(*engine) : std::vector<std::pair<PlaceHolder*, Json>>{};
    // The map points into `cells`, so that vector must stay alive and unchanged until the tiles
    // are written.
    std::map<const PlaceHolder*, const Json*> cellOf;
    for (const auto& [cell, at] : cells) {
        cellOf[cell] = &at;
    }

    Json tiles = Json::array();
    const platform::Scene& scene = platform::SceneManager::ActiveScene();
    for (const MathObject* tile : scene.FindObjectsOfType<MathObject>()) {
        const PlaceHolder* linked = tile->linkedPlaceHolder.Get();
        // A link to a cell outside the equations ends up as null, just like no link.
        const auto found = linked != nullptr ? cellOf.find(linked) : cellOf.end();
        // The symbol is wrapped in a string because the JSON library would write a bare char as a
        // number.
        tiles.push_back(
            Json{{"symbol", std::string(1, tile->MathSymbol)},
                 {"screenRect", RectOf(tile->Object())},
                 {"linkedCell", found != cellOf.end() ? *found->second : Json(nullptr)}});
    }
    dump["tiles"] = std::move(tiles);

    Json list = Json::array();
    for (const auto& [cell, at] : cells) {
        const MathObject* linked = cell->linkedMathObject.Get();
        list.push_back(
            Json{{"cell", at},
                 {"screenRect", RectOf(cell->Object())},
                 {"linkedSymbol",
                  linked != nullptr ? Json(std::string(1, linked->MathSymbol)) : Json(nullptr)}});
    }
    dump["cells"] = std::move(list);
}

}  // namespace sumcross
