#pragma once
// Writes that found the preference database locked by another process, in the order they were
// made, waiting to land. The queue is mirrored in a file beside the database (replaced
// atomically, removed when the queue empties), so an exit while the lock is held loses nothing
// and a kill loses no win: a batch that counts a win is saved the moment it is queued, other
// changes with the next SaveIfChanged (the store's next retry, at most 0.5 s later). The next
// start reads the file and lands its writes first.
//
// Each batch carries an id that its landing transaction records in the database, so a batch
// that landed just before the file could be updated is not applied twice (an Increment must
// count once).
//
// File: JSON lines, one batch each:
//   {"id":"…","writes":[{"set":"key","int":3},{"set":"key","text":"x"},{"delete":"key"},
//                       {"increment":"key"}]}

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PreferenceWrite.h"

namespace platform {

class PendingWrites {
public:
    struct Batch {
        std::string id;
        PreferenceBatch writes;
    };

    /// The file's name inside the data directory.
    static constexpr const char* FILE_NAME = "prefs.pending.jsonl";

    /// A queue kept in `file`; an empty path keeps it in memory only.
    explicit PendingWrites(std::filesystem::path file);

    /// Appends the batches of the file an earlier run left (a line that cannot be read is
    /// skipped with a warning). Returns how many were read.
    size_t LoadFile();
    /// Queues `writes` under a fresh id; saves the file at once when they count a win.
    void Push(PreferenceBatch writes);
    /// Queues `writes` ahead of every other batch (they are older than those).
    void PushFront(PreferenceBatch writes);
    /// Drops the oldest batch (it has landed); the file follows with SaveIfChanged.
    void PopFront();
    /// Brings the file up to date with the queue (removed once the queue is empty), when it
    /// changed since the last save.
    void SaveIfChanged();

    bool Empty() const { return batches_.empty(); }
    size_t Size() const { return batches_.size(); }
    const Batch& Front() const { return batches_.front(); }
    const std::deque<Batch>& Batches() const { return batches_; }

    /// The value of `key` once every queued write has landed, when the database holds
    /// `stored`; `touched` tells whether any queued write concerns `key`.
    std::optional<PreferenceValue> Overlay(std::string_view key,
                                           const std::optional<PreferenceValue>& stored,
                                           bool& touched) const;

    /// One batch as a line of the file, and its reading (none when the line is not one).
    static std::string ToLine(const Batch& batch);
    static std::optional<Batch> FromLine(std::string_view line);

private:
    std::filesystem::path file_;
    std::deque<Batch> batches_;
    bool dirty_ = false;
    bool saveFailed_ = false;
};

}  // namespace platform
