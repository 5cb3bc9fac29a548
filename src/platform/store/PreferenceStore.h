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
// Durability: every Set/Delete is its own committed transaction and is on disk when it returns;
// Flush() is therefore cheap and reports whether every write since the previous Flush reached
// the database. After a write and Flush return, SIGKILL or power loss loses nothing of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Status.h"

namespace platform {

/// A stored value, with the type it was written with.
using PreferenceValue = std::variant<std::int32_t, std::string>;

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

    /// Opens (creating when missing) `dataDir`/prefs.sqlite3; `dataDir` is created with its
    /// parents when missing. Never fails:
    /// - a file that is not a database, is truncated or fails its integrity check is moved
    ///   aside to "prefs.sqlite3.corrupt-<UTC time>" (with its -wal/-shm/-journal companions),
    ///   both paths are logged at error level, and a fresh database is started in its place;
    /// - a directory or file that cannot be created or written gives an error line with the
    ///   reason, then a warning, and an in-memory store (IsInMemory()) for this run.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);

    /// A store that lives in memory only and is lost with the process.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    /// Opens an existing database file only to look at it: never creates, repairs, moves or
    /// writes the database (setters fail with a logged error). Fails when the file is missing,
    /// cannot be opened or is damaged.
    static Result<PreferenceStore> OpenReadOnly(const std::filesystem::path& file);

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
