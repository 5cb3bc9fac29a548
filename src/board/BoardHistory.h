#pragma once
// The board as the player left it: which tile lies in which cell, kept in the store after every
// settled change (BoardPlacement) and on an undo stack that reaches back to the start of the
// board. It follows the board's model: a change counts once every tile is at rest and the links
// have held for a moment after the last notice, so a drag from one cell to another, or a hint's
// two glides, is one step. Undo glides the tiles back
// to where they were. Only while Playing; after the win nothing is kept (the win deletes the
// placement with the save).

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/SymbolMap.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class LevelDef;

class BoardHistory : public platform::Component {
public:
    /// Links stand this long (real seconds) with no tile moving before they count.
    static constexpr float SETTLE_SECONDS = 0.1f;

    /// Puts the tiles of a stored placement that fits the board back into their cells (called
    /// once the board is built, before the first frame).
    static void RestorePlacement(const LevelDef& level, const std::vector<Equation>& equations);
    /// The grid cell of a placeholder, from its position.
    static GridCell CellOf(const PlaceHolder& cell);

    /// Takes back the last settled change; false when there is none or the board is busy.
    bool Undo();
    size_t UndoDepth() const { return undo_.size(); }

    void Start() override;
    void Update() override;

private:
    struct Link {
        platform::Ref<PlaceHolder> cell;
        platform::Ref<platform::SceneObject> tile;
        bool operator==(const Link&) const = default;
    };
    struct Loose {
        platform::Ref<platform::SceneObject> tile;
        glm::vec2 position{0, 0};
    };
    struct Snapshot {
        std::vector<Link> links;
        std::vector<Loose> loose;
    };

    Snapshot Capture() const;
    std::vector<Loose> CaptureLoose() const;
    /// Busy: a glide of its own runs or a tile is in hand.
    bool Busy() const;
    /// A notice of the board's model: the links changed.
    void OnBoardChanged();
    void Keep(const Snapshot& state);

    std::vector<std::string> board_;
    Snapshot settled_;
    bool changing_ = false;  ///< links changed since the last settled board
    float stillFor_ = 0;
    std::vector<Snapshot> undo_;
};

}  // namespace sumcross
