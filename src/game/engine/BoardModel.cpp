/*
 * Keeps two maps in step, cell to tile and tile to cell, so that each side can be looked up from
 * the other and a tile lies in one cell at most. SetLink edits the maps and notes the change in
 * the caller's Notice, which Changed then counts and passes to Send. PublishCheck ends in Send
 * too, which calls the listeners at once or, while a Batch lives, merges the notice until the
 * outermost Batch ends.
 */
#include "game/engine/BoardModel.h"

#include <algorithm>
#include <utility>

#include "platform/core/SceneObject.h"

namespace sumcross {

platform::SceneObject* BoardModel::TileIn(const PlaceHolder* cell) const {
    const auto it = links_.find(cell);
    return it != links_.end() ? it->second.Get() : nullptr;
}

const PlaceHolder* BoardModel::CellOf(const platform::SceneObject* tile) const {
    const auto it = cellOf_.find(tile);
    return it != cellOf_.end() ? it->second : nullptr;
}

void BoardModel::SetLink(const PlaceHolder* cell, platform::SceneObject* tile, Notice& pending) {
    pending.cells.push_back(cell);
    if (const auto it = links_.find(cell); it != links_.end()) {
        pending.freed.push_back(it->second);
        cellOf_.erase(it->second.Raw());  // also for a tile destroyed while linked
        links_.erase(it);
    }
    if (tile != nullptr) {
        // A tile that still lies in another cell leaves it here, or two cells would claim the same
        // tile.
        if (const auto it = cellOf_.find(tile); it != cellOf_.end()) {
            links_.erase(it->second);
            cellOf_.erase(it);
        }
        links_.emplace(cell, tile);
        cellOf_.emplace(tile, cell);
    }
}

void BoardModel::Changed(Notice notice) {
    ++changes_;
    notice.linksChanged = true;
    Send(notice);
}

void BoardModel::PublishCheck(std::vector<bool> truth) {
    // An equal result still goes out once the links have changed: one published at count 4 is sent
    // again at count 5.
    if (published_ && truth == truth_ && checkedAt_ == changes_) {
        return;
    }
    truth_ = std::move(truth);
    checkedAt_ = changes_;
    published_ = true;
    Notice notice;
    notice.checked = true;
    Send(notice);
}

void BoardModel::SetHeld(const platform::SceneObject* tile, bool held) {
    if (held) {
        held_.insert(tile);
    } else {
        held_.erase(tile);
    }
}

void BoardModel::Listen(const platform::Component* owner, Listener listener) {
    listeners_.push_back({owner, std::move(listener)});
}

void BoardModel::Reset() {
    links_.clear();
    cellOf_.clear();
    truth_.clear();
    published_ = false;
    held_.clear();
    ++changes_;  // results worked out for the old board do not count for the new one
}

void BoardModel::Send(const Notice& notice) {
    if (batchDepth_ > 0) {
        batched_.cells.insert(batched_.cells.end(), notice.cells.begin(), notice.cells.end());
        batched_.freed.insert(batched_.freed.end(), notice.freed.begin(), notice.freed.end());
        batched_.linksChanged = batched_.linksChanged || notice.linksChanged;
        batched_.checked = batched_.checked || notice.checked;
        return;
    }
    std::erase_if(listeners_, [](const Subscriber& s) { return !s.owner; });
    // A listener may make a component that listens too: it hears the next notice.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
        if (listeners_[i].owner) {
            // The copy keeps the running function alive if it calls Listen, which may move the
            // vector's elements.
            const Listener listener = listeners_[i].listener;
            listener(notice);
        }
    }
}

BoardModel::Batch::Batch(BoardModel& model) : model_(model) {
    ++model_.batchDepth_;
}

BoardModel::Batch::~Batch() {
    // Inner batches only lower the depth, and an outermost one with nothing merged stays silent.
    if (--model_.batchDepth_ > 0 || (!model_.batched_.linksChanged && !model_.batched_.checked)) {
        return;
    }
    const Notice notice = std::move(model_.batched_);
    // Moving leaves the two flags set, so they are cleared before listeners run.
    model_.batched_ = {};
    model_.Send(notice);
}

}  // namespace sumcross
