#pragma once
// The camera fit of the board, made to leave room: the HUD's controls own their areas of the
// screen, and the board's cells keep clear of them; loose tiles need slots beside the board. The
// fit that centres the board (MathLoader::AdjustCamera) is kept exactly where it already leaves
// the cells clear and the room free; otherwise the board moves within the view, and only then
// shrinks, step by step, no further than `minCellPoints` a cell.

#include <vector>

#include <glm/vec2.hpp>

#include "board/MathLoader.h"
#include "platform/render/UiRect.h"

namespace sumcross {

class BoardFit {
public:
    /// Kept between a cell and a control, and between the board and the screen's edges (points).
    static constexpr float CLEARANCE_POINTS = 4;
    /// Kept between the board's outline and a loose tile (world units): a tile lying in a gap of
    /// the board or against its edge would read as a given cell.
    static constexpr float OUTLINE_GAP = 0.1f;
    /// Kept between two loose tiles in neighbouring slots (world units).
    static constexpr float SLOT_GAP = 0.05f;

    struct View {
        glm::vec2 centre{0, 0};  // world units
        float orthographicSize = 0;
        bool operator==(const View&) const = default;
    };
    struct Input {
        MathLoader::Box board;                   // world: union of the cells' drawn boxes
        float cellSize = 0;                      // world units: the drawn side of a cell
        glm::vec2 tileSize{0, 0};                // world units: a loose tile's sprite
        int looseTiles = 0;                      // how many need a slot
        glm::vec2 screen{0, 0};                  // pixels
        float density = 1;                       // pixels per point
        std::vector<platform::UiRect> reserved;  // the controls' areas, pixels, y up
        float minCellPoints = MathLoader::MIN_CELL_POINTS;  // the smallest a cell is shrunk to
        View centred;                                       // the fit that centres the board
    };

    /// Where the camera goes and how much it shows (see the header comment).
    static View Fit(const Input& in);

    /// The square a loose tile of `tileSize` takes in a row of slots.
    static glm::vec2 SlotSize(glm::vec2 tileSize);
    /// The board's outline grown by OUTLINE_GAP, where no loose tile starts.
    static MathLoader::Box Outline(const MathLoader::Box& board);
    /// Kept between a slot and the view's edges (world units), so that a tile resting in a slot
    /// lies inside the rectangle AlwaysInView keeps tiles in and is never pushed from there.
    static constexpr float VIEW_INSET = 0.1f;
    /// The part of `view` that slots may take.
    static MathLoader::Box SlotArea(const MathLoader::Box& view);
};

}  // namespace sumcross
