/*
 * Forwards static calls to the one PreferenceStore of the process. Opening replaces that store and
 * Close destroys it; getters and setters fetch it through StoreFor, which logs and gives nullptr
 * when there is none. RetryPendingWrites paces the store's own retries from the frame loop.
 */
#include "platform/store/PlayerPrefs.h"

#include <chrono>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"

namespace platform {

namespace {

// Returns the owning pointer by reference so that Open and Close can replace what it holds.
std::unique_ptr<PreferenceStore>& TheStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// The open store, or nullptr after logging that `operation` came too early.
PreferenceStore* StoreFor(const char* operation, std::string_view key) {
    PreferenceStore* store = TheStore().get();
    if (store == nullptr) {
        LogError(std::string("PlayerPrefs::") + operation + "(" + QuoteForLog(key) +
                 ") called with no store open: call PlayerPrefs::Open first");
    }
    return store;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    // The old store closes first, so reopening the same file never holds two connections.
    TheStore().reset();
    TheStore() = PreferenceStore::Open(dataDir);
}

void PlayerPrefs::OpenInMemory() {
    TheStore().reset();
    TheStore() = PreferenceStore::OpenInMemory();
}

// Can take a while: the store's destructor waits up to EXIT_FLUSH_SECONDS for queued writes to
// land. Replacing a store in Open has the same cost.
void PlayerPrefs::Close() {
    TheStore().reset();
}

bool PlayerPrefs::IsOpen() {
    return TheStore() != nullptr;
}

PreferenceStore* PlayerPrefs::Store() {
    return TheStore().get();
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    PreferenceStore* store = StoreFor("GetInt", key);
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    PreferenceStore* store = StoreFor("GetString", key);
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PreferenceStore* store = StoreFor("HasKey", key);
    return store && store->HasKey(key);
}

// True also covers a write that was only queued because another process holds the lock.
bool PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    PreferenceStore* store = StoreFor("SetInt", key);
    return store && store->SetInt(key, value);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PreferenceStore* store = StoreFor("SetString", key);
    return store && store->SetString(key, value);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    PreferenceStore* store = StoreFor("DeleteKey", key);
    return store && store->DeleteKey(key);
}

bool PlayerPrefs::Apply(PreferenceBatch writes) {
    // The first key stands for the batch in the log. The empty check comes first because front()
    // on an empty vector is undefined.
    PreferenceStore* store = StoreFor("Apply", writes.empty() ? "" : writes.front().key);
    return store && store->Apply(std::move(writes));
}

void PlayerPrefs::RetryPendingWrites() {
    static double lastAttempt = 0;
    // Skips StoreFor, which would log an error on every frame while no store is open.
    PreferenceStore* store = TheStore().get();
    if (store == nullptr || store->PendingWriteCount() == 0) {
        return;
    }
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // With the last attempt at 10.0 and now at 10.2, nothing is tried and the wake-up below is
    // asked for within 0.3 s; right after an attempt it is the full 0.5 s.
    if (now - lastAttempt >= RETRY_SECONDS) {
        lastAttempt = now;
        store->RetryPendingWrites();
    }
    // An idle window sleeps until input otherwise: the next attempt must come on time.
    if (store->PendingWriteCount() > 0) {
        Time::WakeWithin(RETRY_SECONDS - (now - lastAttempt));
    }
}

bool PlayerPrefs::Flush() {
    PreferenceStore* store = TheStore().get();
    if (store == nullptr) {
        LogError("PlayerPrefs::Flush() called with no store open: call PlayerPrefs::Open first");
        return false;
    }
    // Writes nothing: the store reports its failure flag and clears it, so writes still queued do
    // not make this false.
    return store->Flush();
}

}  // namespace platform
