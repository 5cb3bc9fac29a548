/*
 * Places tiles without dragging: one tap selects a tile and the next sends it to a cell or swaps
 * it, while keys move a cursor over the cells and type symbols into them. Update drives both,
 * first resolving a press into a tap, then reading the keys. Moves run as Glide tasks, and
 * flights_ records which cells are promised to tiles under way, so no second tile is sent there.
 * SimpleDraggable reacts to the same press and may unlink the tile before Update runs; the board
 * notices gathered since Start tell Update which tiles were freed.
 */
#include "board/TapPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "board/BoardHistory.h"
#include "board/BoardWords.h"
#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/SimpleDraggable.h"
#include "board/TileKeepOut.h"
#include "board/TileMoves.h"
#include "game/Palette.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"

namespace sumcross {

namespace {

constexpr float MARK_GROWTH = 1.14f;  // the ring sits just outside the tile

// An object without a sprite has size 0; TargetHalfSize can still give it the minimum target.
glm::vec2 SizeOf(const platform::SceneObject& o) {
    const auto* sprite = o.GetComponent<platform::SpriteRenderer>();
    return sprite != nullptr ? sprite->DrawnSize() : glm::vec2(0, 0);
}

bool Covers(const platform::SceneObject& o, glm::vec2 world) {
    const glm::vec2 half = TapPlacement::TargetHalfSize(o);
    const glm::vec2 d = glm::abs(world - glm::vec2(o.Position()));
    return d.x <= half.x && d.y <= half.y;
}

glm::ivec2 Grid(const PlaceHolder& cell) {
    const GridCell g = BoardHistory::CellOf(cell);
    return {g.x, g.y};
}

// A cell shared by two crossing equations is listed once, at its first appearance. Without an
// engine the list is empty.
std::vector<PlaceHolder*> Cells() {
    std::vector<PlaceHolder*> cells;
    if (const GameEngine* engine = GameEngine::Instance()) {
        for (const Equation& equation : engine->equations) {
            for (PlaceHolder* cell : equation) {
                if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
                    cells.push_back(cell);
                }
            }
        }
    }
    return cells;
}

// The ring is a child of its owner, so it follows a tile that moves. A size of 1 gives a ring of
// 1.14.
platform::SceneObject* AddRing(platform::SceneObject& owner, const char* name, glm::vec2 size,
                               PaletteRole role, float localZ) {
    platform::SceneObject* mark = owner.GetScene().CreateObject(name, &owner);
    mark->SetLocalPosition({0, 0, localZ});
    auto* ring = mark->AddComponent<platform::SpriteRenderer>();
    ring->sprite = "ring";
    ring->size = size * MARK_GROWTH;
    ring->color = Palette::Current(role);
    ring->sortingOrder = 4;
    return mark;
}

}  // namespace

// Replaces any earlier selection, and null just clears it. selectedFrom_ remembers the cell the
// tile is in now, so that Update can tell a later move to another cell from the tile still being
// at home.
void TapPlacement::Select(platform::SceneObject* tile) {
    if (platform::SceneObject* mark = selectionMark_.Get()) {
        mark->GetScene().Destroy(mark);
    }
    selectionMark_ = nullptr;
    selected_ = tile;
    selectedFrom_ = tile != nullptr ? LinkageUtils::GetLinkedPlaceHolder(tile) : nullptr;
    if (tile != nullptr) {
        selectionMark_ = AddRing(*tile, "Selected", SizeOf(*tile), PaletteRole::Selection, 0);
    }
}

void TapPlacement::SetCursor(PlaceHolder* cell) {
    if (platform::SceneObject* mark = cursorMark_.Get()) {
        mark->GetScene().Destroy(mark);
    }
    cursorMark_ = nullptr;
    cursor_ = cell;
    if (cell != nullptr) {
        // In front of a tile resting in the cell (cells lie behind tiles).
        const float z = -cell->Object().Position().z - 0.5f;
        // The local z cancels the cell's own: a cell at z = 1 gets -1.5, which puts the ring at
        // -0.5, in front of tiles resting at 0 but behind a dragged one at -1.
        cursorMark_ =
            AddRing(cell->Object(), "Cursor", SizeOf(cell->Object()), PaletteRole::Cursor, z);
    }
}

bool TapPlacement::Promised(const PlaceHolder* cell) const {
    return std::any_of(flights_.begin(), flights_.end(),
                       [cell](const Flight& f) { return f.cell.Get() == cell; });
}

// Refuses a cell that is filled or promised, and then leaves the selection as it was.
bool TapPlacement::PlaceInto(platform::SceneObject* tile, PlaceHolder* cell) {
    if (tile == nullptr || cell == nullptr || cell->linkedMathObject || Promised(cell)) {
        return false;
    }
    if (tile == selected_.Get()) {
        Select(nullptr);
    }
    // Recorded before the task starts, so the cell counts as promised at once. The promise lasts
    // while the tile is dragged; Update drops it afterwards.
    flights_.push_back({tile, cell});
    StartTask(TileMoves::Glide(tile, glm::vec2(cell->Object().Position())));
    return true;
}

glm::vec2 TapPlacement::TargetHalfSize(const platform::SceneObject& o) {
    glm::vec2 half = 0.5f * SizeOf(o);
    const platform::Camera* camera = platform::Camera::Main();
    if (camera != nullptr && camera->orthographicSize > 0 && platform::Screen::Height() > 0) {
        // The view is 2 * orthographicSize units high, so 1920 pixels at size 5 are 192 pixels per
        // unit. At density 2, a minimum of 48 points would be 96 pixels or 0.5 units, a half size
        // of 0.25.
        const float pixelsPerUnit =
            static_cast<float>(platform::Screen::Height()) / (2 * camera->orthographicSize);
        const float least = 0.5f * MIN_TARGET_POINTS * platform::Screen::Density() / pixelsPerUnit;
        half = glm::max(half, glm::vec2(least, least));
    }
    return half;
}

platform::SceneObject* TapPlacement::TileAt(glm::vec2 world) {
    // The frontmost tile whose target holds the point, the nearest of equals.
    platform::SceneObject* best = nullptr;
    float bestDistance = 0;
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        if (!Covers(*tile, world)) {
            continue;
        }
        const float distance = glm::distance(world, glm::vec2(tile->Position()));
        // A lower z is nearer the viewer, so a tile in hand at z = -1 wins over those resting at
        // 0.
        if (best == nullptr || tile->Position().z < best->Position().z ||
            (tile->Position().z == best->Position().z && distance < bestDistance)) {
            best = tile;
            bestDistance = distance;
        }
    }
    return best;
}

// Targets enlarged to the minimum size can overlap, so the cell whose centre is nearest wins.
PlaceHolder* TapPlacement::CellAt(glm::vec2 world) {
    PlaceHolder* best = nullptr;
    float bestDistance = 0;
    for (PlaceHolder* cell : Cells()) {
        const float distance = glm::distance(world, glm::vec2(cell->Object().Position()));
        if (Covers(cell->Object(), world) && (best == nullptr || distance < bestDistance)) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

void TapPlacement::Update() {
    // The tiles freed since the last frame, this frame's presses included.
    const std::vector<platform::Ref<platform::SceneObject>> freed =
        std::exchange(freedSinceLastFrame_, {});
    // A flight ends when its tile is destroyed or no longer held. Its cell is then either filled
    // by the link or free to be promised again.
    std::erase_if(flights_, [](const Flight& f) {
        return !f.tile || !SimpleDraggable::IsDragged(f.tile.Get());
    });
    if (platform::SceneObject* s = selected_.Get(); s != nullptr) {
        // No cell, or the same cell, keeps the selection: a press on the selected tile unlinks it
        // for a moment, and that must not count as a placement.
        const PlaceHolder* now = LinkageUtils::GetLinkedPlaceHolder(s);
        if (now != nullptr && now != selectedFrom_.Get()) {
            Select(nullptr);  // placed by other means (a drag, a hint, an undo)
        }
    }
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        // Forgets a press under way, so that a release after play resumes is not taken for a tap.
        pressed_ = false;
        if (engine != nullptr && engine->GameState() == GameState::Win && cursor_) {
            SetCursor(nullptr);  // the board is finished: nothing left to type into
        }
        return;
    }
    const platform::InputFrame& input = platform::Input::Current();
    const glm::vec2 at = input.pointerPosition;
    // What lies under the pointer is recorded at the press, because by the release the tile may
    // have been moved or linked again.
    if (input.pointerWentDown) {
        pressed_ = true;
        pressAt_ = at;
        pressTravel_ = 0;
        pressOnWidget_ =
            platform::UiSystem::HitTest(platform::SceneManager::ActiveScene(), at) != nullptr;
        const platform::Camera* camera = platform::Camera::Main();
        platform::SceneObject* tile =
            camera != nullptr ? TileAt(glm::vec2(camera->ScreenToWorldPoint({at.x, at.y, 0})))
                              : nullptr;
        pressTile_ = tile;
        // Loose before this press: in no cell now, and not freed since the last frame (a press
        // on a placed tile picks it up, and so frees it, before this runs).
        pressTileWasLoose_ = tile != nullptr && engine->board.CellOf(tile) == nullptr &&
                             std::find(freed.begin(), freed.end(), tile) == freed.end();
        // A placed tile the press lifted lies on the cell it left, which is free now.
        PlaceHolder* left = nullptr;
        if (tile != nullptr && std::find(freed.begin(), freed.end(), tile) != freed.end()) {
            // Looked up from the tile's position, not the pointer's, which may be off centre and
            // nearer to a neighbouring cell. A cell the model reports as filled is not the one
            // just left.
            left = CellAt(glm::vec2(tile->Position()));
            left = left != nullptr && engine->board.TileIn(left) == nullptr ? left : nullptr;
        }
        pressTileCell_ = left;
    }
    if (pressed_) {
        // Keeps the greatest distance reached, so a drag that comes back to its start is still no
        // tap.
        pressTravel_ = std::max(pressTravel_, std::hypot(at.x - pressAt_.x, at.y - pressAt_.y));
    }
    if (pressed_ && input.pointerWentUp) {
        pressed_ = false;
        if (!pressOnWidget_ && pressTravel_ <= TAP_SLOP * platform::Screen::Density()) {
            OnTap(at);
        } else if (pressTile_ && pressTile_ == selected_) {
            Select(nullptr);  // the selected tile was dragged away
        }
    }
    OnKeys();
}

void TapPlacement::Start() {
    if (GameEngine* engine = GameEngine::Instance()) {
        // Several notices may arrive between two frames, so they are appended; Update takes the
        // whole list and leaves it empty.
        engine->board.Listen(this, [this](const BoardModel::Notice& notice) {
            freedSinceLastFrame_.insert(freedSinceLastFrame_.end(), notice.freed.begin(),
                                        notice.freed.end());
        });
    }
}

// Works from what the press recorded. A tapped tile is deselected, swapped with the selection or
// selected itself; a tapped cell receives the selected tile; a tap elsewhere clears the selection.
void TapPlacement::OnTap(glm::vec2 screen) {
    platform::SceneObject* selected = selected_.Get();
    if (platform::SceneObject* tile = pressTile_.Get()) {
        // The press itself picked the tile up and dropped it back into its cell, if it had one.
        PlaceHolder* cell = pressTileCell_.Get();
        if (tile == selected) {
            Select(nullptr);
        } else if (selected != nullptr && cell != nullptr) {
            // With A selected and B tapped in its cell, A goes to B's cell and B to the cell A was
            // selected in, or to a loose spot if A had none.
            Swap(selected, selectedFrom_.Get(), cell, tile);
        } else if (pressTileWasLoose_ || cell != nullptr) {
            Select(tile);
            // Select reads the tile's present link, which the press may have undone, so the cell
            // recorded at the press replaces it; for a loose tile that is null.
            selectedFrom_ = cell;
        } else {
            // Left over are a tile still linked to a cell the press did not free, and a freed tile
            // with no free cell beneath it.
            Select(nullptr);
        }
        return;
    }
    const platform::Camera* camera = platform::Camera::Main();
    PlaceHolder* cell = camera != nullptr
                            ? CellAt(glm::vec2(camera->ScreenToWorldPoint({screen.x, screen.y, 0})))
                            : nullptr;
    if (selected != nullptr && cell != nullptr) {
        // Reached when the tap hits the cell's target but missed the target of the tile in it.
        if (MathObject* there = cell->linkedMathObject.Get()) {
            Swap(selected, selectedFrom_.Get(), cell, &there->Object());
        } else {
            PlaceInto(selected, cell);
        }
    }
    Select(nullptr);
}

void TapPlacement::Swap(platform::SceneObject* tile, PlaceHolder* from, PlaceHolder* cell,
                        platform::SceneObject* occupant) {
    // Both cells are checked before anything moves, so a swap is refused whole and not left half
    // done.
    if (tile == nullptr || cell == nullptr || occupant == nullptr || Promised(cell) ||
        (from != nullptr && Promised(from))) {
        return;
    }
    Select(nullptr);
    // The occupant goes first: its pick-up frees the cell for the selected tile, whose own
    // pick-up frees its former cell for the occupant.
    if (from != nullptr) {
        // Recorded directly and not through PlaceInto, which would refuse this cell while the
        // selected tile is still linked there.
        flights_.push_back({occupant, from});
        StartTask(TileMoves::Glide(occupant, glm::vec2(from->Object().Position())));
    } else {
        StartTask(TileMoves::Glide(
            occupant, TileKeepOut::LooseSpotNear(*occupant, glm::vec2(cell->Object().Position()))));
    }
    // PlaceInto refuses a filled cell, so the occupant's glide has to have freed it by now; with
    // the two moves in the other order the selected tile would stay put.
    PlaceInto(tile, cell);
}

void TapPlacement::OnKeys() {
    using platform::Input;
    using platform::Key;
    // Grid rows count downwards, so Up is -1 in y.
    const struct {
        Key key;
        glm::vec2 step;
    } arrows[] = {
        {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    for (const auto& arrow : arrows) {
        if (Input::KeyWentDown(arrow.key)) {
            MoveCursor(arrow.step);
        }
    }
    // Symbols go in one by one, each moving the cursor on, so two typed in the same frame land in
    // successive cells.
    for (char symbol : Input::Typed()) {
        TypeSymbol(symbol);
    }
    if (Input::KeyWentDown(Key::Backspace) && cursor_) {
        LiftOut(cursor_.Get());
    }
}

void TapPlacement::MoveCursor(glm::vec2 direction) {
    const std::vector<PlaceHolder*> cells = Cells();
    if (cells.empty()) {
        return;
    }
    PlaceHolder* from = cursor_.Get();
    if (from == nullptr) {
        SetCursor(FirstEmptyCell());  // the first key shows the cursor where a tile is wanted
        if (cursor_) {
            BoardWords::CursorOn(*cursor_);
        }
        return;
    }
    // Remembered even if no cell lies that way; NextCell takes its typing direction from it.
    lastStep_ = direction;
    const glm::vec2 origin(Grid(*from));
    PlaceHolder* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (PlaceHolder* cell : cells) {
        const glm::vec2 d = glm::vec2(Grid(*cell)) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 0) {
            continue;
        }
        // Sideways distance costs three times as much. Going right from (2, 2), the cell (5, 2)
        // scores 3 + 0 = 3 and beats (3, 3) with 1 + 3 = 4. On equal scores the cell listed first
        // wins.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 3 * across;  // straight on first, then the nearest row
        if (score < bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    if (best != nullptr) {
        SetCursor(best);
        BoardWords::CursorOn(*best);
    }
}

bool TapPlacement::Empty(const PlaceHolder* cell) const {
    return cell != nullptr && !cell->linkedMathObject && !Promised(cell);
}

// Sorts by row from the top, then by column from the left.
std::vector<PlaceHolder*> TapPlacement::ReadingOrder() {
    std::vector<PlaceHolder*> cells = Cells();
    std::stable_sort(cells.begin(), cells.end(), [](const PlaceHolder* a, const PlaceHolder* b) {
        const glm::ivec2 ga = Grid(*a), gb = Grid(*b);
        return ga.y != gb.y ? ga.y < gb.y : ga.x < gb.x;
    });
    return cells;
}

// On a full board this is the first cell, so the cursor still has a place; null means there are no
// cells at all.
PlaceHolder* TapPlacement::FirstEmptyCell() const {
    const std::vector<PlaceHolder*> cells = ReadingOrder();
    for (PlaceHolder* cell : cells) {
        if (Empty(cell)) {
            return cell;
        }
    }
    return cells.empty() ? nullptr : cells.front();
}

PlaceHolder* TapPlacement::NextCell(const PlaceHolder* cell) const {
    // Typing runs to the right or downwards, whichever way the cursor last went, over filled
    // cells to the next empty one of the line; past the line's end, the next empty cell in
    // reading order (round to the first). A full board keeps the cursor where it is.
    const glm::ivec2 step(std::lround(std::abs(lastStep_.x)), std::lround(std::abs(lastStep_.y)));
    const std::vector<PlaceHolder*> cells = ReadingOrder();
    auto at = [&cells](glm::ivec2 g) -> PlaceHolder* {
        for (PlaceHolder* c : cells) {
            if (Grid(*c) == g) {
                return c;
            }
        }
        return nullptr;
    };
    // Stops at the first grid position without a cell. With cells at columns 1, 2 and 4 and column
    // 2 filled, a search from 1 passes 2, finds nothing at 3 and falls through to reading order.
    // The step must not be zero, or a filled cell would be visited forever.
    for (PlaceHolder* c = at(Grid(*cell) + step); c != nullptr; c = at(Grid(*c) + step)) {
        if (Empty(c)) {
            return c;
        }
    }
    const auto here = std::find(cells.begin(), cells.end(), cell);
    const size_t start = here != cells.end() ? static_cast<size_t>(here - cells.begin()) : 0;
    // Starts behind the given cell and comes to it last: from index 3 of 5 the order is 4, 0, 1,
    // 2, 3. If the cell is missing from the list, the count starts from index 0.
    for (size_t i = 1; i <= cells.size(); ++i) {
        PlaceHolder* c = cells[(start + i) % cells.size()];
        if (Empty(c)) {
            return c;
        }
    }
    return nullptr;
}

void TapPlacement::TypeSymbol(char symbol) {
    if (!cursor_) {
        SetCursor(FirstEmptyCell());
    }
    PlaceHolder* cell = cursor_.Get();
    if (cell == nullptr) {
        return;
    }
    const MathObject* there = cell->linkedMathObject.Get();
    // A cell that already shows the typed symbol keeps its tile, and the cursor just moves on.
    if (there == nullptr || there->MathSymbol != symbol) {
        platform::SceneObject* tile = nullptr;
        for (platform::SceneObject* t : LinkageUtils::FindMathObjectsForSymbol(symbol)) {
            // Skips tiles in cells and tiles in hand, so a tile already gliding for an earlier key
            // is not taken twice.
            if (LinkageUtils::GetLinkedPlaceHolder(t) == nullptr &&
                !SimpleDraggable::IsDragged(t)) {
                tile = t;
                break;
            }
        }
        // Tested before LiftOut, so that a key which cannot be served does not empty the cell.
        if (tile == nullptr || Promised(cell)) {
            return;  // no loose tile bears it: the key does nothing
        }
        // The old tile has to leave first, because PlaceInto refuses a filled cell.
        LiftOut(cell);
        PlaceInto(tile, cell);
    }
    if (PlaceHolder* next = NextCell(cell)) {
        SetCursor(next);
    }
}

// Sends the cell's tile to a loose spot near it; an empty or null cell is left alone. No flight is
// recorded, as the goal is not a cell.
void TapPlacement::LiftOut(PlaceHolder* cell) {
    MathObject* tile = cell != nullptr ? cell->linkedMathObject.Get() : nullptr;
    if (tile == nullptr) {
        return;
    }
    platform::SceneObject& object = tile->Object();
    const glm::vec2 spot = TileMoves::FindLooseSpot(glm::vec2(cell->Object().Position()), &object);
    StartTask(TileMoves::Glide(&object, spot));
}

void TapPlacement::OnDisable() {
    // Flights are otherwise dropped in Update alone, so a promise left here would block its cell
    // until Update ran again.
    flights_.clear();
}

}  // namespace sumcross
