/*
 * Turns the board model's link notices into undo steps and stored placements. A notice only marks
 * the board as changing; Update waits until nothing moves and the links have held, then compares a
 * fresh Capture with settled_, pushes the old state on undo_ and stores the new one. Undo goes the
 * other way: it makes the popped state settled_ at once and lets glides bring the tiles there.
 * Start takes the first settled state, so a placement put back before it is no undo step.
 */
#include "board/BoardHistory.h"

#include <algorithm>
#include <cmath>

#include "board/LinkageUtils.h"
#include "board/MathLoader.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/TileMoves.h"
#include "game/BoardPlacement.h"
#include "game/PlayedBoard.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace sumcross {

namespace {

// Every placeholder once, in board order (a crossing cell at its first equation).
std::vector<PlaceHolder*> CellsOf(const std::vector<Equation>& equations) {
    // A linear search instead of a set keeps the order stable, which matters because Update
    // compares two link lists entry by entry.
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
    return PlayedBoard::Solution().value_or(std::vector<std::string>{});
}

}  // namespace

GridCell BoardHistory::CellOf(const PlaceHolder& cell) {
    // World y points up while the second grid coordinate counts down, hence the minus. Rounding to
    // the nearest cell absorbs float error: a position of 2.9999 pitches across and -1 pitch up
    // gives {3, 1}, where truncation would give 2 for the first.
    const glm::vec3 p = cell.Object().Position();
    return {static_cast<int32_t>(std::lround(p.x / MathLoader::CELL_PITCH)),
            static_cast<int32_t>(std::lround(-p.y / MathLoader::CELL_PITCH))};
}

void BoardHistory::RestorePlacement(const LevelDef& level, const std::vector<Equation>& equations) {
    const std::optional<SymbolMap> placement = BoardPlacement::Load(level, StoredBoard());
    if (!placement) {
        return;
    }
    // The whole placement is one change of the board.
    GameEngine* engine = GameEngine::Instance();
    // Lives until the function returns, so it spans every CreateLink below; it stays empty when
    // there is no GameEngine.
    std::optional<BoardModel::Batch> batch;
    if (engine != nullptr) {
        batch.emplace(engine->board);
    }
    for (PlaceHolder* cell : CellsOf(equations)) {
        const std::optional<char> symbol = placement->Get(CellOf(*cell));
        // A cell that already holds a tile keeps it; CreateLink would push that tile out to make
        // room.
        if (!symbol || cell->linkedMathObject) {
            continue;
        }
        for (platform::SceneObject* tile : LinkageUtils::FindMathObjectsForSymbol(*symbol)) {
            // Tiles with the same symbol are interchangeable, so the first one without a cell is
            // taken. Linking it makes the next search pass it over: two cells that want a 5 get
            // two different tiles. When no tile is free, the cell stays empty.
            if (LinkageUtils::GetLinkedPlaceHolder(tile) == nullptr) {
                const glm::vec3 at = cell->Object().Position();
                // Moved onto the cell before linking, so the joint does not have to drag the tile
                // across the board.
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
    // Links are listed in board order, so two captures of the same placement compare equal.
    for (PlaceHolder* cell : CellsOf(engine->equations)) {
        if (platform::SceneObject* tile = engine->board.TileIn(cell)) {
            state.links.push_back({cell, tile});
        }
    }
    state.loose = CaptureLoose();
    return state;
}

std::vector<BoardHistory::Loose> BoardHistory::CaptureLoose() const {
    std::vector<Loose> loose;
    const GameEngine* engine = GameEngine::Instance();
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        // A tile is loose when the model knows no cell for it; without an engine nothing can be
        // told and the list stays empty.
        if (engine != nullptr && engine->board.CellOf(tile) == nullptr) {
            loose.push_back({tile, glm::vec2(tile->Position())});
        }
    }
    return loose;
}

bool BoardHistory::Busy() const {
    const GameEngine* engine = GameEngine::Instance();
    return RunningTaskCount() > 0 || (engine != nullptr && engine->board.HeldCount() > 0);
}

void BoardHistory::OnBoardChanged() {
    // Only the first notice of a change updates the loose positions, since later ones would record
    // tiles in the middle of the move. A tile just lifted out of its cell is added here too, which
    // does not mislead Undo: it looks at the links first and uses a loose position only for a tile
    // without a cell.
    if (!changing_) {
        // Where the loose tiles lay just before the change: an undo brings them back there. A
        // tile that has just left the loose ones keeps its place from the last settled board.
        for (const Loose& now : CaptureLoose()) {
            const auto kept = std::find_if(settled_.loose.begin(), settled_.loose.end(),
                                           [&](const Loose& l) { return l.tile == now.tile; });
            if (kept != settled_.loose.end()) {
                kept->position = now.position;
            } else {
                settled_.loose.push_back(now);
            }
        }
    }
    changing_ = true;
    // Each notice starts the wait again, so links that follow each other closely end up in one
    // step.
    stillFor_ = 0;
    platform::Time::WakeWithin(SETTLE_SECONDS);  // a board at rest still keeps its step
}

void BoardHistory::Keep(const Snapshot& state) {
    SymbolMap placement;
    for (const Link& link : state.links) {
        const PlaceHolder* cell = link.cell.Get();
        const platform::SceneObject* tile = link.tile.Get();
        const MathObject* math = tile != nullptr ? tile->GetComponent<MathObject>() : nullptr;
        // A cell or tile destroyed since the capture reads null and is left out of the stored
        // placement.
        if (cell != nullptr && math != nullptr) {
            placement.Set(CellOf(*cell), math->MathSymbol);
        }
    }
    BoardPlacement::Store(board_, placement);
}

void BoardHistory::Start() {
    board_ = StoredBoard();
    // Captured before listening begins, so the first change has a settled state to be compared
    // with and to go back to.
    settled_ = Capture();
    if (GameEngine* engine = GameEngine::Instance()) {
        engine->board.Listen(this, [this](const BoardModel::Notice& notice) {
            if (notice.linksChanged) {
                OnBoardChanged();
            }
        });
    }
}

void BoardHistory::Update() {
    const GameEngine* engine = GameEngine::Instance();
    // Outside Playing nothing is counted or stored; a change still open at that point stays open.
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    if (platform::Input::KeyWentDown(platform::Key::Undo)) {
        Undo();
    }
    if (!changing_) {
        return;
    }
    if (Busy()) {
        // The wait counts only time in which no tile is held and no glide of this component runs.
        stillFor_ = 0;
        return;
    }
    stillFor_ += platform::Time::UnscaledDeltaTime();
    if (stillFor_ < SETTLE_SECONDS) {
        // Asks for just the time that is left: with 0.04 s of the 0.1 s passed, a wake within 0.06
        // s.
        platform::Time::WakeWithin(SETTLE_SECONDS - stillFor_);
        return;
    }
    changing_ = false;
    Snapshot now = Capture();
    // Only links decide whether there is a new step. A tile lifted and put back into its own cell
    // adds none, but the new resting places of the loose tiles are taken over for a later undo.
    if (now.links == settled_.links) {
        settled_.loose = std::move(now.loose);  // back as it was: no new step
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
    // Gives null for a tile that was loose in that snapshot.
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
        // Also true when the tile is loose in both states; it then stays where it lies now.
        if (was == is) {
            continue;
        }
        if (was != nullptr) {
            moves.emplace_back(tile, glm::vec2(was->Object().Position()));
            continue;
        }
        // A fallback for a tile with no recorded loose position; the loop below replaces it when
        // the target has one.
        glm::vec2 spot = TileMoves::FindLooseSpot(glm::vec2(tile->Position()), tile);
        for (const Loose& loose : target.loose) {
            if (loose.tile.Get() == tile) {
                spot = loose.position;
            }
        }
        moves.emplace_back(tile, spot);
    }
    // The list is complete before the first glide starts, so every spot above was chosen on a
    // board that had not begun to move.
    for (auto& [tile, spot] : moves) {
        StartTask(TileMoves::Glide(tile, spot));
    }
    stillFor_ = 0;
    // Set and stored before the tiles arrive. Once the glides have brought about these links,
    // Update finds them equal to settled_ and does not record the undo as a new step.
    settled_ = std::move(target);
    Keep(settled_);
    return true;
}

}  // namespace sumcross
