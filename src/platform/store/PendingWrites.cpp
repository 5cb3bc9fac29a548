/*
 * Keeps batches of writes in a deque and mirrors them as text, one JSON line per batch. LoadFile
 * turns lines back into batches through FromLine; Push, PushFront and PopFront change the deque
 * and mark it dirty; SaveIfChanged then rewrites the whole file through ToLine or removes it.
 * Overlay replays the queue over a stored value and changes nothing. LoadFile appends, so it has
 * to run before new batches are pushed, or older writes would land after newer ones.
 */
#include "platform/store/PendingWrites.h"

#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/SafeFiles.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A pending file is a handful of small batches; anything far larger was not written by us.
constexpr size_t MAX_FILE_BYTES = 16u << 20;

// Unique across runs and processes: the wall clock, the process and a count.
std::string FreshId() {
    // Tells apart batches made within one clock tick: the first two at tick 5000 in process 42
    // become 5000-42-1 and 5000-42-2. It has no locking, so ids must come from one thread.
    static unsigned counter = 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

PendingWrites::PendingWrites(fs::path file) : file_(std::move(file)) {}

// An indent of -1 keeps the dump on one line, and JSON escapes a newline inside a text, so
// LoadFile can split the file at raw newlines.
std::string PendingWrites::ToLine(const Batch& batch) {
    nlohmann::json writes = nlohmann::json::array();
    for (const PreferenceWrite& write : batch.writes) {
        nlohmann::json entry;
        switch (write.kind) {
            case PreferenceWrite::Kind::Set:
                entry["set"] = write.key;
                // The field name carries the type, so the number 3 is written as "int":3 and the
                // text 3 as "text":"3", and each reads back as what it was.
                if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
                    entry["int"] = *number;
                } else {
                    entry["text"] = std::get<std::string>(write.value);
                }
                break;
            case PreferenceWrite::Kind::Delete:
                entry["delete"] = write.key;
                break;
            case PreferenceWrite::Kind::Increment:
                entry["increment"] = write.key;
                break;
        }
        writes.push_back(std::move(entry));
    }
    // Each inner pair starts with a string, so nlohmann builds an object from these braces, not an
    // array.
    nlohmann::json line{{"id", batch.id}, {"writes", std::move(writes)}};
    // Keys and texts are any bytes: invalid UTF-8 would make dump throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One bad entry refuses the whole batch, because a batch lands as one transaction and must not
// land in part. Text that is not JSON gives a discarded value instead of an exception, which the
// object check then turns away.
std::optional<PendingWrites::Batch> PendingWrites::FromLine(std::string_view text) {
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) {
        return std::nullopt;
    }
    const auto id = line.find("id");
    const auto writes = line.find("writes");
    if (id == line.end() || !id->is_string() || writes == line.end() || !writes->is_array()) {
        return std::nullopt;
    }
    Batch batch{id->get<std::string>(), {}};
    for (const nlohmann::json& entry : *writes) {
        if (!entry.is_object()) {
            return std::nullopt;
        }
        const auto key = [&](const char* name) -> std::optional<std::string> {
            const auto it = entry.find(name);
            return it != entry.end() && it->is_string() ? std::optional(it->get<std::string>())
                                                        : std::nullopt;
        };
        // The first operation found decides: an entry with both "set" and "delete" is read as a
        // Set.
        if (const auto set = key("set")) {
            const auto number = entry.find("int");
            // A number beyond 32 bits, such as 2147483648, is not narrowed: the entry then needs a
            // "text" field, or the batch is refused.
            if (number != entry.end() && number->is_number_integer() &&
                number->get<std::int64_t>() >= INT32_MIN &&
                number->get<std::int64_t>() <= INT32_MAX) {
                batch.writes.push_back(PreferenceWrite::Set(
                    *set, static_cast<std::int32_t>(number->get<std::int64_t>())));
            } else if (const auto value = key("text")) {
                batch.writes.push_back(PreferenceWrite::Set(*set, *value));
            } else {
                return std::nullopt;
            }
        } else if (const auto deleted = key("delete")) {
            batch.writes.push_back(PreferenceWrite::Delete(*deleted));
        } else if (const auto counted = key("increment")) {
            batch.writes.push_back(PreferenceWrite::Increment(*counted));
        } else {
            return std::nullopt;
        }
    }
    return batch;
}

// Leaves dirty_ alone, since what was read is already on disk. A skipped line stays in the file
// only until the next save rewrites it from the queue.
size_t PendingWrites::LoadFile() {
    std::error_code ec;
    // symlink_status does not follow links, so a link without a target still counts as present and
    // goes on to ReadRegularFile.
    if (file_.empty() || !fs::exists(fs::symlink_status(file_, ec))) {
        return 0;
    }
    const Result<std::string> text = ReadRegularFile(file_, MAX_FILE_BYTES);
    if (!text) {
        LogError("pending preference writes not read: " + text.error());
        return 0;
    }
    size_t read = 0;
    size_t start = 0;
    // Blank lines are counted too, so the number in the warning matches the file. For "ab\ncd" the
    // first line ends at 2 and the next starts at 3; that one ends at 5, the size, and start
    // becomes 6, which stops the loop.
    for (int number = 1; start < text->size(); ++number) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const std::string_view line = std::string_view(*text).substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        if (std::optional<Batch> batch = FromLine(line)) {
            batches_.push_back(std::move(*batch));
            ++read;
        } else {
            LogWarning("pending preference writes " + QuoteForLog(file_.native()) + ": line " +
                       std::to_string(number) + " is not a batch of writes; skipped");
        }
    }
    return read;
}

namespace {

// A win must survive a kill at any moment; a stored board or placement may wait for the next
// save (at most one retry interval).
bool CountsAWin(const PreferenceBatch& writes) {
    for (const PreferenceWrite& write : writes) {
        if (write.kind == PreferenceWrite::Kind::Increment) {
            return true;
        }
    }
    return false;
}

}  // namespace

void PendingWrites::Push(PreferenceBatch writes) {
    // Must be worked out before the move below empties `writes`.
    const bool urgent = CountsAWin(writes);
    batches_.push_back({FreshId(), std::move(writes)});
    dirty_ = true;
    if (urgent) {
        SaveIfChanged();
    }
}

// Saves at once whatever the batch holds, unlike Push: PreferenceStore::Open passes entries
// rescued from a damaged store, which the new database does not hold yet.
void PendingWrites::PushFront(PreferenceBatch writes) {
    batches_.push_front({FreshId(), std::move(writes)});
    dirty_ = true;
    SaveIfChanged();
}

// The queue must not be empty, and a reference obtained from Front is dead afterwards. Leaving the
// save to the caller lets a run of landed batches cost a single rewrite.
void PendingWrites::PopFront() {
    batches_.pop_front();
    dirty_ = true;
}

std::optional<PreferenceValue> PendingWrites::Overlay(std::string_view key,
                                                      const std::optional<PreferenceValue>& stored,
                                                      bool& touched) const {
    touched = false;
    std::optional<PreferenceValue> value = stored;
    // Goes from oldest to newest, so the last write to a key wins. With 4 stored, a queued Set to
    // 10 and then a Delete give no value but touched true, which tells the caller that the stored
    // 4 no longer counts.
    for (const Batch& batch : batches_) {
        for (const PreferenceWrite& write : batch.writes) {
            if (write.key == key) {
                value = ValueAfter(write, value);
                touched = true;
            }
        }
    }
    return value;
}

void PendingWrites::SaveIfChanged() {
    if (file_.empty() || !dirty_) {
        return;
    }
    dirty_ = false;
    Status saved = Status::Ok();
    if (batches_.empty()) {
        std::error_code ec;
        // A file that is already absent is no error here: remove sets `ec` only when the removal
        // itself fails.
        fs::remove(file_, ec);
        if (ec) {
            saved =
                Status::Error("cannot remove " + QuoteForLog(file_.native()) + ": " + ec.message());
        } else {
            // The removal has to reach the disk now: LandPending clears the recorded ids next, and
            // a file that came back after a power loss would have its increments counted twice.
            SyncDirectory(file_.parent_path());
        }
    } else {
        std::string text;
        for (const Batch& batch : batches_) {
            text.append(ToLine(batch)).push_back('\n');
        }
        saved = WriteFileAtomically(file_, text);
    }
    // One line per cause: a full disk fails every save alike.
    if (!saved && !saveFailed_) {
        LogError("pending preference writes not kept on disk: " + saved.message() +
                 "; they are retried while the game runs");
    }
    // A save that works clears the flag, so a later failure is logged again.
    saveFailed_ = !saved;
}

}  // namespace platform
