#pragma once
// The board as a model: which tile lies in which cell, one entry per linked cell, changed only
// where links change (LinkageUtils::CreateLink and UnlinkPlaceholder), with a change counter and
// a notice to listeners for every change; beside it the win check's latest result for each
// equation, and the tiles in hand. Components that follow the board listen here instead of
// scanning the scene each frame. Lives on the GameEngine, so it dies with the scene.
//
// Notices run synchronously, on the main thread, right after the change; a listener may read the
// model but not change it. A batch (`Batch`) folds the changes made while it lives into one
// notice at its end.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class PlaceHolder;

class BoardModel {
public:
    /// What a notice says: the links changed (`linksChanged`: the cells whose tile changed, in
    /// no particular order), or the win check published a new result (`checked`).
    struct Notice {
        std::vector<const PlaceHolder*> cells;
        /// The tiles that left a cell (they may lie in another one now).
        std::vector<platform::Ref<platform::SceneObject>> freed;
        bool linksChanged = false;
        bool checked = false;
    };
    using Listener = std::function<void(const Notice&)>;

    // --- The links --------------------------------------------------------------------------
    /// The tile in `cell`, or null.
    platform::SceneObject* TileIn(const PlaceHolder* cell) const;
    /// The cell `tile` lies in, or null.
    const PlaceHolder* CellOf(const platform::SceneObject* tile) const;
    /// Every linked cell with its tile.
    const std::map<const PlaceHolder*, platform::Ref<platform::SceneObject>>& Links() const {
        return links_;
    }
    size_t LinkedCount() const { return links_.size(); }
    /// How many links changes there have been on this board.
    std::uint64_t Changes() const { return changes_; }

    /// Written by LinkageUtils only: `tile` now lies in `cell` (null: the cell is free); the
    /// change is noted in `pending`. No notice; LinkageUtils sends one per operation with
    /// Changed().
    void SetLink(const PlaceHolder* cell, platform::SceneObject* tile, Notice& pending);
    void Changed(Notice notice);

    // --- The win check ----------------------------------------------------------------------
    /// The win check's result for each equation of the board, in the board's order, as of the
    /// last frame it ran; empty before it first ran.
    const std::vector<bool>& EquationTruth() const { return truth_; }
    /// The links change count the result was worked out for.
    std::uint64_t CheckedAt() const { return checkedAt_; }
    /// Written by the WinChecker every frame it checks; a notice goes out when the result or the
    /// links it was worked out for differ from the last one published.
    void PublishCheck(std::vector<bool> truth);

    // --- Tiles in hand ----------------------------------------------------------------------
    /// Written by SimpleDraggable: `tile` is being moved (picked up, or gliding) or no longer.
    void SetHeld(const platform::SceneObject* tile, bool held);
    size_t HeldCount() const { return held_.size(); }

    // --- Listeners --------------------------------------------------------------------------
    /// `listener` hears every notice while `owner` lives (it is dropped with its owner).
    void Listen(const platform::Component* owner, Listener listener);

    /// Forgets every link, result and tile in hand (a new board is built), with no notice.
    void Reset();

    /// Folds the notices of its lifetime into one.
    class Batch {
    public:
        explicit Batch(BoardModel& model);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        BoardModel& model_;
    };

private:
    void Send(const Notice& notice);

    std::map<const PlaceHolder*, platform::Ref<platform::SceneObject>> links_;
    std::map<const platform::SceneObject*, const PlaceHolder*> cellOf_;
    std::uint64_t changes_ = 0;
    std::vector<bool> truth_;
    std::uint64_t checkedAt_ = 0;
    bool published_ = false;
    std::set<const platform::SceneObject*> held_;
    struct Subscriber {
        platform::Ref<const platform::Component> owner;
        Listener listener;
    };
    std::vector<Subscriber> listeners_;
    int batchDepth_ = 0;
    Notice batched_;
};

}  // namespace sumcross
