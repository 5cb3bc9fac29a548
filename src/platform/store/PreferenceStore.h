#pragma once
// A durable key-value store of 32-bit integers and texts: one SQLite database file,
// "prefs.sqlite3" in the data directory, or an in-memory database when no file can be used.
//
// Supports: get/set of int32 and UTF-8 text by any key text, delete, has-key, flush, a listing
// of all entries sorted by key. Does not support: other value types, concurrent writers in
// several threads (one main thread uses it), change notifications beyond one after-write
// callback.
//
// Types are kept: a value written with SetInt is an integer, one written with SetString is a
// text. Reading a key with the other type's getter returns the caller's default (and logs a
// warning): there is no conversion between "3" and 3.
//
// Durability: every Set/Delete (and every Apply batch) is its own committed transaction and is on
// disk when it returns; Flush() is therefore cheap and reports whether every write since the
// previous Flush reached the database. After a write and Flush return, SIGKILL or power loss
// loses nothing of it.
//
// Another process holding the database's lock never stalls the caller: a write that finds the
// database busy (after at most a couple of milliseconds) is queued in order, written to the
// pending-writes file (PendingWrites) and retried by RetryPendingWrites; reads see the queued
// writes first, and a read that finds the database busy answers what this run last saw of the
// key, never the caller's default. The destructor gives the queue EXIT_FLUSH_SECONDS to land;
// what is left waits in the pending file, which the next Open lands before anything else.
// Only one game may write a store at a time (DataDirectoryLock): the store trusts what it saw.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"
#include "platform/store/PreferenceWrite.h"

namespace platform {

/// One key and its value, as listed by PreferenceStore::Entries.
struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    bool operator==(const PreferenceEntry&) const = default;
};

/// Owns one SQLite connection. Create as many as you like (tests do); the game reaches its one
/// store through PlayerPrefs. Not thread-safe: use from one thread.
class PreferenceStore {
public:
    /// The database file's name inside the data directory.
    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    /// Written into the header of every store this game opens for writing ("ScX1"); a database
    /// with another non-zero id belongs to another program.
    static constexpr std::int32_t APPLICATION_ID = 0x53635831;
    /// How long the destructor lets queued writes land before leaving them in the pending file.
    static constexpr double EXIT_FLUSH_SECONDS = 1.0;

    /// Opens (creating when missing) `dataDir`/prefs.sqlite3; `dataDir` is created with its
    /// parents when missing. Never fails:
    /// - a file that is not a database, is truncated, fails its integrity check, or opens
    ///   read-only though it and its directory are writable (a damaged header) is damaged:
    ///   every entry that still reads is kept, the file is moved aside to
    ///   "prefs.sqlite3.corrupt-<UTC time>" (with its -wal/-shm/-journal companions), both paths
    ///   are logged at error level, and a fresh database starts in its place with the kept
    ///   entries;
    /// - a database of another program (another application_id), a link or anything but a
    ///   regular file under the name is moved aside the same way, untouched, nothing kept;
    /// - our id is written into a store that has none;
    /// - writes left in the pending-writes file by an earlier run land first;
    /// - a directory or file that cannot be created or written gives an error line with the
    ///   reason, then a warning, and an in-memory store (IsInMemory()) for this run.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);

    /// In a browser the first call of each of SQLite's functions compiles it, and opening a
    /// store calls many: a start that must not hold the page up that long runs a WarmUp
    /// first, one Next() per task, each a statement of what the store runs, on a throwaway
    /// database in the temporary directory (in memory where there is none), removed at the
    /// end. Changes nothing anywhere else.
    class WarmUp {
    public:
        WarmUp();
        ~WarmUp();
        WarmUp(const WarmUp&) = delete;
        WarmUp& operator=(const WarmUp&) = delete;
        /// Runs the next statement; false once every one has run.
        bool Next();

    private:
        struct State;
        std::unique_ptr<State> state_;
    };

    /// A store that lives in memory only and is lost with the process.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    /// Opens an existing database file only to look at it: never creates, repairs, moves or
    /// writes the database (setters fail with a logged error), leaves no -wal or -shm file that
    /// was not there, and takes no lock a running game would wait for. Fails when the file is
    /// missing, cannot be opened or is damaged.
    static Result<PreferenceStore> OpenReadOnly(const std::filesystem::path& file);
    /// The SQLite URI and open flags OpenReadOnly uses, for tools that read the file directly.
    static std::string ReadOnlyUri(const std::filesystem::path& file);
    static int ReadOnlyFlags();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// The integer stored under `key`; `defaultValue` when the key is absent or holds a text.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// The text stored under `key`; `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The value under `key` with its type; none when absent.
    std::optional<PreferenceValue> Get(std::string_view key) const;
    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;

    /// Stores `value` under `key`, replacing a value of either type; durable on return.
    /// Returns false (after logging an error) when the write failed.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetString(std::string_view key, std::string_view value);
    /// Removes `key`; an absent key is no error. Durable on return.
    bool DeleteKey(std::string_view key);
    /// Lands `writes` as one transaction (all or nothing), or queues them whole when the
    /// database is busy. False (logged) only when they failed for another reason.
    bool Apply(PreferenceBatch writes);

    /// Batches waiting for the lock.
    size_t PendingWriteCount() const;
    /// Tries to land the queued batches now, oldest first; true when none is left.
    bool RetryPendingWrites();
    /// Lands the queue, waiting for the lock up to `seconds` in all; true when none is left
    /// (the rest stays in the pending file, logged).
    bool FinishPendingWrites(double seconds);

    /// Called after every write or delete that committed (the browser build copies the data
    /// directory to the browser's storage then). Replaces the previous callback; empty clears.
    void SetAfterWrite(std::function<void()> callback);

    /// Makes every write so far durable (they already are: each write commits with a full
    /// sync). Returns false when a write since the previous Flush failed (it was logged then).
    bool Flush();

    /// Every entry, sorted by key in byte order (which is Unicode code point order for UTF-8).
    /// Values of a foreign type (written by some other tool) are skipped with a warning.
    std::vector<PreferenceEntry> Entries() const;

    /// True for a store that keeps nothing across runs.
    bool IsInMemory() const;
    /// True for a store opened with OpenReadOnly.
    bool IsReadOnly() const;
    /// The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
