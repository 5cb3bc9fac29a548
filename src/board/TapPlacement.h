#pragma once
// Placing tiles without dragging them. A tap (press and release that moves less than TAP_SLOP)
// on a tile selects it (a ring around it); a tap on an empty cell then glides the selected tile
// there, where it links as a drop would; a tap on a filled cell swaps: the selected tile takes
// the cell and the tile that was there takes the selected tile's former cell, or the nearest
// free spot off the board when the selected tile was loose. A tap on another loose tile selects
// that one instead; a tap on the selected tile again, or on empty space, clears the selection.
// Drags are left to SimpleDraggable as before (a drop on a filled cell never links).
//
// From a keyboard: the arrow keys move a cursor over the cells (it first shows on the first
// empty cell), a typed digit or operator glides a loose tile bearing it into the cursor's cell
// (moving out whatever lay there) and steps the cursor on to the next empty cell, Backspace
// lifts the cursor's tile out to a free spot. Only while Playing; the win takes the cursor away.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class PlaceHolder;

class TapPlacement : public platform::Component {
public:
    /// Points (times the screen density) a press may travel and still be a tap.
    static constexpr float TAP_SLOP = 10.0f;
    /// Tiles and cells take taps over at least this many points across, however small the
    /// camera draws them.
    static constexpr float MIN_TARGET_POINTS = 44.0f;

    /// Half the width and height (world units) over which a tile or cell takes a tap.
    static glm::vec2 TargetHalfSize(const platform::SceneObject& o);

    platform::SceneObject* Selected() const { return selected_.Get(); }
    PlaceHolder* Cursor() const { return cursor_.Get(); }

    /// Selects a loose tile (null clears the selection).
    void Select(platform::SceneObject* tile);
    /// Glides `tile` into the free `cell`; false when the cell is taken or promised.
    bool PlaceInto(platform::SceneObject* tile, PlaceHolder* cell);
    /// Glides `tile` into `cell`, whose tile `occupant` glides to `tile`'s cell `from`, or to the
    /// nearest free spot off the board when `from` is null.
    void Swap(platform::SceneObject* tile, PlaceHolder* from, PlaceHolder* cell,
              platform::SceneObject* occupant);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnTap(glm::vec2 screen);
    void OnKeys();
    void MoveCursor(glm::vec2 direction);
    void SetCursor(PlaceHolder* cell);
    void TypeSymbol(char symbol);
    void LiftOut(PlaceHolder* cell);
    /// Where the cursor goes after a placement in `cell`: the next empty cell, or null.
    PlaceHolder* NextCell(const PlaceHolder* cell) const;
    /// The first empty cell in reading order (rows from the top, then left to right); the
    /// first cell when none is empty; null without cells.
    PlaceHolder* FirstEmptyCell() const;
    /// No tile linked and none on its way.
    bool Empty(const PlaceHolder* cell) const;
    static std::vector<PlaceHolder*> ReadingOrder();
    /// A cell that a glide is bringing a tile to (it is still free until the tile lands).
    bool Promised(const PlaceHolder* cell) const;
    static platform::SceneObject* TileAt(glm::vec2 world);
    static PlaceHolder* CellAt(glm::vec2 world);

    platform::Ref<platform::SceneObject> selected_;
    platform::Ref<PlaceHolder> selectedFrom_;  // the cell the selected tile lay in, if any
    platform::Ref<platform::SceneObject> selectionMark_;
    platform::Ref<PlaceHolder> cursor_;
    platform::Ref<platform::SceneObject> cursorMark_;
    glm::vec2 lastStep_{1, 0};

    // The press being watched: where it began, how far it went, what it began on.
    bool pressed_ = false;
    bool pressOnWidget_ = false;
    glm::vec2 pressAt_{0, 0};
    float pressTravel_ = 0;
    platform::Ref<platform::SceneObject> pressTile_;
    bool pressTileWasLoose_ = false;
    // The cell the pressed tile lay in before the press picked it up (null: it was loose).
    platform::Ref<PlaceHolder> pressTileCell_;
    /// Tiles that left a cell since the last frame (the board's model tells).
    std::vector<platform::Ref<platform::SceneObject>> freedSinceLastFrame_;

    struct Flight {
        platform::Ref<platform::SceneObject> tile;
        platform::Ref<PlaceHolder> cell;
    };
    std::vector<Flight> flights_;
};

}  // namespace sumcross
