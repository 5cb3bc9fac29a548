#pragma once
// Builds the board of the puzzle scene from a level's equation strings: one placeholder per grid
// cell on a 1.8-unit pitch (grid y downwards, world y upwards), the camera fitted to them, one
// loose tile per cell scattered inside the view, and the strings stored as the level's
// unfinished board. Static and stateless; main thread only.
//
// Boxes are (x, y, width, height) in world units. A centred box is centred on an object's
// position; an anchored box has its minimum corner at the position (the scatter uses that form
// for the candidate and for every object it is tested against alike).

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/GridCell.h"
#include "game/Orientation.h"
#include "game/SymbolMap.h"
#include "game/engine/GameEngine.h"
#include "platform/render/UiRect.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class LevelDef;
class ObstacleGrid;

class MathLoader {
public:
    struct Box {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;

        /// Shares an area with `other` (boxes touching along an edge do not overlap).
        bool Overlaps(const Box& other) const;
        bool operator==(const Box&) const = default;
    };
    using PlaceHoldersMap = std::map<GridCell, platform::SceneObject*>;

    static constexpr float CELL_PITCH = 1.8f;          // world units between neighbouring cells
    static constexpr float CAMERA_MARGIN = 1.8f;       // world units added to the limiting span
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 4;  // lower bound of the camera half-height
    static constexpr int TILE_PLACEMENT_ATTEMPTS = 500;
    /// Below this many free slots per tile, tiles go straight into shuffled slots: random draws
    /// jam (they leave gaps too small for the last tiles) well before they fill the slots.
    static constexpr float ROOMY_SLOTS_PER_TILE = 2;

    static constexpr const char* MATH_CANVAS = "MathCanvas";
    static constexpr const char* PLACE_HOLDER_TEMPLATE = "PlaceHolder";
    static constexpr const char* MATH_OBJECT_TEMPLATE = "MathObject";
    static constexpr const char* MULTIPLICATION_TEMPLATE = "Operations/Multiplication";
    static constexpr const char* DIVISION_TEMPLATE = "Operations/Division";
    /// The tile's child that shows its character.
    static constexpr const char* TEXT_CHILD = "Text";

    /// Clears "MathCanvas", takes the stored board of the current level when it fits `level`
    /// (else new strings from the generator), builds placeholders, fits the camera, scatters the
    /// tiles, stores the strings as the level's board and returns the board.
    static std::vector<Equation> LoadMath(const LevelDef& level);
    /// Clears "MathCanvas", builds placeholders for `equationStrings` on `layout`, fits the
    /// camera and scatters the tiles; stores nothing (a mode board is built so).
    static std::vector<Equation> BuildBoard(const LevelDef& layout,
                                            const std::vector<std::string>& equationStrings);

    /// The placeholders of every equation of `level`, a crossing cell's one shared. Equations
    /// beyond `equationStrings` get none.
    static std::vector<Equation> CreatePlaceHolders(
        const LevelDef& level, const std::vector<std::string>& equationStrings);
    /// The `count` placeholders of one equation, made under "MathCanvas" or taken from
    /// `placeHoldersMap`, which gains the new ones.
    static std::vector<platform::SceneObject*> GeneratePlaceholders(
        GridCell equationPosition, Orientation orientation, int count,
        PlaceHoldersMap& placeHoldersMap);
    /// One tile per distinct cell, scattered inside the camera view clear of other tiles, of
    /// cells and of the HUD's controls, made children of `parent`. `equations` is not read.
    static void CreateMathObjects(const std::vector<std::string>& equationStrings,
                                  const std::vector<Equation>& equations,
                                  platform::SceneObject* parent, const LevelDef& level);
    /// A new tile for `c` (null when its template is missing).
    static platform::SceneObject* LoadMathObject(char c);
    static const char* GetMathObjectAssetName(char c);
    /// Whether the anchored `box` overlaps the anchored box of any tile or placeholder.
    static bool CollidesToAny(const Box& box);
    /// The anchored boxes of FindAllObjects(), in its order.
    static std::vector<Box> ObjectRects();
    /// Whether `box` overlaps any of `boxes`.
    static bool Overlaps(const Box& box, const std::vector<Box>& boxes);
    /// World boxes (through the main camera as it is now) of the widgets that take presses
    /// (HUD buttons, the progress bar, open menus) and of the labels on screen.
    static std::vector<Box> WidgetBoxes();
    /// The screen rectangles (pixels, y up) of the same widgets; with `withMenus` false, those
    /// of modal menus are left out (the controls that own their areas beside the board).
    static std::vector<platform::UiRect> WidgetScreenRects(bool withMenus);
    /// Whether a tile drawn centred on the box's position would lie partly under one of
    /// `widgets`, where no finger could pick it up.
    static bool UnderWidget(const Box& tile, const std::vector<Box>& widgets);
    /// The square a tile of `size` centred on `centre` covers, lifted (world units).
    static Box DrawnRect(glm::vec2 centre, glm::vec2 size);
    /// How much larger than its sprite a lifted tile is drawn.
    static constexpr float LIFT_ALLOWANCE = 1.1f;
    /// How much larger than its sprite a loose tile at rest is drawn.
    static constexpr float LOOSE_ALLOWANCE = 1.05f;
    /// The anchored box of an object: its world position and its sprite's drawn size.
    static Box GetObjectRect(const platform::SceneObject& object);
    /// Union of the centred boxes of all placeholders; all zero when there are none.
    static Box GetMaxPlaceholdersRect();
    /// Centres the main camera on the placeholders and sizes it to show them all; where that
    /// leaves a cell under a control or too little room for the loose tiles, BoardFit moves and
    /// shrinks it.
    static void AdjustCamera();
    /// The fit AdjustCamera makes, keeping `alsoReserved` (screen pixels, y up) clear of the
    /// cells as well and shrinking the board to no less than `minCellPoints` a cell for it, in
    /// `centre` and `orthographicSize`; the camera is not moved. False without a camera.
    static bool FitCamera(const std::vector<platform::UiRect>& alsoReserved, float minCellPoints,
                          glm::vec2& centre, float& orthographicSize);
    /// Smallest a cell is drawn when the fit shrinks the board for the HUD (points).
    static constexpr float MIN_CELL_POINTS = 32;

    /// The same as the model's CreateSymbolsMap (see game/SymbolMap.h); creates nothing in the
    /// scene.
    static SymbolMap CreateSymbolsMap(const LevelDef& level,
                                      const std::vector<std::string>& equationStrings);

private:
    /// Up to TILE_PLACEMENT_ATTEMPTS draws of an anchored box of `size` in the view of a camera
    /// at `eye` (half-height `h`): the first that meets no obstacle and nothing of `keepOut`
    /// (the widgets and the board's outline), else a free one of `slots`, else the one off
    /// `keepOut` that overlaps the obstacles least, else the last. `crowded` is scratch space
    /// for the colliding draws.
    static Box DrawSpot(glm::vec2 size, glm::vec3 eye, float h, float aspect,
                        const ObstacleGrid& obstacles, const std::vector<Box>& keepOut,
                        const std::vector<glm::vec2>& slots, std::vector<Box>& crowded);
};

}  // namespace sumcross
