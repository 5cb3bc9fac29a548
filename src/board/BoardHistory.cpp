#include "board/BoardHistory.h"

#include <algorithm>
#include <cmath>

#include "board/LinkageUtils.h"
#include "board/MathLoader.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/SimpleDraggable.h"
#include "board/TileMoves.h"
#include "game/BoardPlacement.h"
#include "game/UserData.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace sumcross {

namespace {

// Every placeholder once, in board order (a crossing cell at its first equation).
std::vector<PlaceHolder*> CellsOf(const std::vector<Equation>& equations) {
    std::vector<PlaceHolder*> cells;
    for (const Equation& equation : equations) {
        for (PlaceHolder* cell : equation) {
            if (cell != nullptr && std::find(cells.begin(), cells.end(), cell) == cells.end()) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

std::vector<std::string> StoredBoard() {
    std::optional<GameSave> save = UserData::GetGameSave();
    return save && save->equationStrings ? *save->equationStrings : std::vector<std::string>{};
}

}  // namespace

GridCell BoardHistory::CellOf(const PlaceHolder& cell) {
    const glm::vec3 p = cell.Object().Position();
    return {static_cast<int32_t>(std::lround(p.x / MathLoader::CELL_PITCH)),
            static_cast<int32_t>(std::lround(-p.y / MathLoader::CELL_PITCH))};
}

void BoardHistory::RestorePlacement(const LevelDef& level, const std::vector<Equation>& equations) {
    const std::optional<SymbolMap> placement = BoardPlacement::Load(level, StoredBoard());
    if (!placement) {
        return;
    }
    for (PlaceHolder* cell : CellsOf(equations)) {
        const std::optional<char> symbol = placement->Get(CellOf(*cell));
        if (!symbol || cell->linkedMathObject) {
            continue;
        }
        for (platform::SceneObject* tile : LinkageUtils::FindMathObjectsForSymbol(*symbol)) {
            if (LinkageUtils::GetLinkedPlaceHolder(tile) == nullptr) {
                const glm::vec3 at = cell->Object().Position();
                tile->SetPosition({at.x, at.y, 0});
                LinkageUtils::CreateLink(&cell->Object(), tile);
                break;
            }
        }
    }
}

BoardHistory::Snapshot BoardHistory::Capture() const {
    Snapshot state;
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) {
        return state;
    }
    for (PlaceHolder* cell : CellsOf(engine->equations)) {
        if (MathObject* tile = cell->linkedMathObject.Get()) {
            state.links.push_back({cell, &tile->Object()});
        }
    }
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        if (LinkageUtils::GetLinkedPlaceHolder(tile) == nullptr) {
            state.loose.push_back({tile, glm::vec2(tile->Position())});
        }
    }
    return state;
}

bool BoardHistory::Busy() const {
    if (RunningTaskCount() > 0) {
        return true;
    }
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        if (SimpleDraggable::IsDragged(tile)) {
            return true;
        }
    }
    return false;
}

void BoardHistory::Keep(const Snapshot& state) {
    SymbolMap placement;
    for (const Link& link : state.links) {
        const PlaceHolder* cell = link.cell.Get();
        const platform::SceneObject* tile = link.tile.Get();
        const MathObject* math = tile != nullptr ? tile->GetComponent<MathObject>() : nullptr;
        if (cell != nullptr && math != nullptr) {
            placement.Set(CellOf(*cell), math->MathSymbol);
        }
    }
    BoardPlacement::Store(board_, placement);
}

void BoardHistory::Start() {
    board_ = StoredBoard();
    settled_ = Capture();
    pending_ = settled_.links;
}

void BoardHistory::Update() {
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    if (platform::Input::KeyWentDown(platform::Key::Undo)) {
        Undo();
    }
    if (Busy()) {
        stillFor_ = 0;
        return;
    }
    Snapshot now = Capture();
    if (now.links != pending_) {
        pending_ = now.links;
        stillFor_ = 0;
        platform::Time::WakeWithin(SETTLE_SECONDS);  // a board at rest still keeps its step
        return;
    }
    stillFor_ += platform::Time::UnscaledDeltaTime();
    if (now.links == settled_.links) {
        settled_.loose = std::move(now.loose);  // loose tiles may move without a new step
        return;
    }
    if (stillFor_ < SETTLE_SECONDS) {
        platform::Time::WakeWithin(SETTLE_SECONDS - stillFor_);
        return;
    }
    undo_.push_back(std::move(settled_));
    settled_ = std::move(now);
    Keep(settled_);
}

bool BoardHistory::Undo() {
    const GameEngine* engine = GameEngine::Instance();
    if (undo_.empty() || engine == nullptr || engine->GameState() != GameState::Playing || Busy()) {
        return false;
    }
    Snapshot target = std::move(undo_.back());
    undo_.pop_back();
    const Snapshot now = Capture();
    auto cellIn = [](const std::vector<Link>& links,
                     const platform::SceneObject* tile) -> const PlaceHolder* {
        for (const Link& link : links) {
            if (link.tile.Get() == tile) {
                return link.cell.Get();
            }
        }
        return nullptr;
    };
    // Every tile whose cell differs glides at once: each pick-up frees its cell before any
    // release, so tiles can trade places.
    std::vector<std::pair<platform::Ref<platform::SceneObject>, glm::vec2>> moves;
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const PlaceHolder* was = cellIn(target.links, tile);
        const PlaceHolder* is = cellIn(now.links, tile);
        if (was == is) {
            continue;
        }
        if (was != nullptr) {
            moves.emplace_back(tile, glm::vec2(was->Object().Position()));
            continue;
        }
        glm::vec2 spot = TileMoves::FindLooseSpot(glm::vec2(tile->Position()), tile);
        for (const Loose& loose : target.loose) {
            if (loose.tile.Get() == tile) {
                spot = loose.position;
            }
        }
        moves.emplace_back(tile, spot);
    }
    for (auto& [tile, spot] : moves) {
        StartTask(TileMoves::Glide(tile, spot));
    }
    pending_ = target.links;
    stillFor_ = 0;
    settled_ = std::move(target);
    Keep(settled_);
    return true;
}

}  // namespace sumcross
