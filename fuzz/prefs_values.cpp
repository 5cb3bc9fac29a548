// The preference store reading a database another program wrote: the first byte picks the
// stored type of the value (integer of 64 bits, real, text, blob or a wrong-shaped table), the
// next bytes up to a zero are the key and the rest the value. Reading never crashes, a value
// outside 32 bits is never returned as an integer, and log lines stay short.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzSupport.h"
#include "platform/store/PreferenceStore.h"

namespace {

/// A directory of this process's own, in memory where there is one, removed at exit: /dev/shm
/// is RAM, and every run would otherwise leave a database in it.
class ScratchDirectory {
public:
    ScratchDirectory() {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        path_ = std::filesystem::path(base) / ("sumcross-fuzz-prefs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path DatabaseFile() {
    static const ScratchDirectory dir;
    return dir.path() / "prefs.sqlite3";
}

void Write(uint8_t kind, std::string_view key, std::string_view value) {
    std::filesystem::remove(DatabaseFile());
    sqlite3* db = nullptr;
    sqlite3_open(DatabaseFile().c_str(), &db);
    sqlite3_exec(db,
                 (kind % 6 == 5) ? "CREATE TABLE prefs (key, value, extra);"
                                 : "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT "
                                   "NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2);", -1, &insert, nullptr);
    if (kind & 0x80) {  // a key stored as bytes rather than text
        sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    switch (kind % 6) {
        case 0: {
            int64_t number = 0;
            if (!value.empty()) {
                std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
            }
            sqlite3_bind_int64(insert, 2, number);
            break;
        }
        case 1: {
            double real = 0;
            if (!value.empty()) {
                std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
            }
            sqlite3_bind_double(insert, 2, real);
            break;
        }
        case 2:
            sqlite3_bind_text(insert, 2, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_blob(insert, 2, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
            break;
    }
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzzsupport::QuietBoundedLog();
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t zero = rest.find('\0');
    const std::string_view key = rest.substr(0, zero);
    const std::string_view value =
        zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
    Write(data[0], key, value);

    const auto store = platform::PreferenceStore::OpenReadOnly(DatabaseFile());
    if (!store) {
        fuzzsupport::Require(!store.error().empty(), "a failed open without a reason");
        return 0;
    }
    const auto read = store->Get(key);
    if (read) {
        if (const auto* number = std::get_if<std::int32_t>(&*read)) {
            fuzzsupport::Require(store->GetInt(key, -7) == *number, "two integers for one key");
        }
    }
    (void)store->GetString(key, "default");
    (void)store->HasKey(key);
    for (const platform::PreferenceEntry& entry : store->Entries()) {
        (void)entry;
    }
    return 0;
}
