#pragma once
// The process-wide preference store: static access to the one PreferenceStore the game runs
// on, for code (such as the progress store) that has no object to hold it.
//
// Open (or OpenInMemory) once at start-up, Close at shut-down. Calls made while no store is open
// log an error and return the default (getters) or false (setters): they never crash.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/store/PreferenceWrite.h"

namespace platform {

class PreferenceStore;

class PlayerPrefs {
public:
    /// Opens `dataDir`/prefs.sqlite3 as "the" store, closing any store open before. Never fails;
    /// see PreferenceStore::Open for damaged files and unwritable directories (in-memory then).
    static void Open(const std::filesystem::path& dataDir);
    /// Makes a fresh in-memory store "the" store (nothing survives the run).
    static void OpenInMemory();
    /// Closes the store; later calls get defaults until the next Open.
    static void Close();
    /// True while a store is open.
    static bool IsOpen();
    /// The open store, or nullptr. Observing pointer, valid until the next Open/Adopt/Close.
    static PreferenceStore* Store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    /// Setters and DeleteKey are durable on return; false when the write failed or no store is
    /// open (both logged).
    static bool SetInt(std::string_view key, std::int32_t value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    /// Lands `writes` as one transaction, or queues them whole while another process holds the
    /// store's lock (PreferenceStore::Apply).
    static bool Apply(PreferenceBatch writes);
    /// False when a write since the previous Flush failed or no store is open.
    static bool Flush();

    /// Seconds between two attempts to land writes that found the store locked.
    static constexpr double RETRY_SECONDS = 0.5;
    /// Call once a frame: retries the queued writes when RETRY_SECONDS have passed since the
    /// last attempt, and while writes wait asks for a frame in time for the next attempt
    /// (Time::WakeWithin). Costs nothing while no write is queued.
    static void RetryPendingWrites();
};

}  // namespace platform
