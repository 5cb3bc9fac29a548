// The preference store on SQLite. Sections, in order (each opens with a "// ----" line):
//   Helpers              statement handles, quoting for logs, damage and busy codes, URIs and
//                        companion file names (-wal, -shm)
//   Connection           Impl: connecting and checking a database, the cached statements,
//                        reading a row, landing a batch of writes, the queue of busy writes
//   Opening              in memory, the data directory's store (moving a damaged or foreign one
//                        aside, keeping what still reads, falling back to memory), read-only
//                        for inspection
//   Reading and writing  the typed getters and setters, delete, flush, the listing
#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/SafeFiles.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PendingWrites.h"

namespace platform {

namespace fs = std::filesystem;

// ---- Helpers

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Leaves a cached statement ready for its next use however the caller leaves the scope.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // Keys and texts are bound as they are: whatever they contain is data, never SQL.
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "",
                          static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, std::int32_t value) { sqlite3_bind_int(stmt_, index, value); }
    void BindValue(int index, const PreferenceValue& value) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            BindInt(index, *number);
        } else {
            BindText(index, std::get<std::string>(value));
        }
    }
    int Step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_;
};

// Keys and paths come from the file: a log line quotes at most a bounded part of them.
std::string QuotedPath(const fs::path& path) {
    return QuoteForLog(path.native());
}

// Journal mode and sync level. WAL with synchronous=FULL: a commit appends its pages to the WAL
// and fsyncs it before returning, so a write that has returned survives SIGKILL and power loss
// (WAL frames carry checksums, so a torn append is discarded on recovery, never half-applied).
// That is one fsync per write, where a rollback journal needs several (journal, database,
// journal removal): measured on ext4, a median of 0.24 ms per write against 0.97 ms with
// journal_mode=DELETE. synchronous=NORMAL (0.02 ms) skips the per-commit fsync in WAL mode and
// could lose the last writes on power loss, which progress must not.
constexpr const char* JOURNAL_MODE_SQL = "PRAGMA journal_mode=WAL;";
constexpr const char* CONFIGURE_SQL = "PRAGMA synchronous=FULL;";
// landed_writes: the ids of queued batches that have landed (PendingWrites), so that a batch
// replayed from the pending file after it landed is not applied twice.
constexpr const char* SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS landed_writes (id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;";
constexpr const char* SELECT_SQL = "SELECT value FROM prefs WHERE key = ?1;";
constexpr const char* LIST_SQL = "SELECT key, value FROM prefs ORDER BY key;";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value;";
// One more win in the database itself; the same rule as CountAfterIncrement.
constexpr const char* INCREMENT_SQL =
    "INSERT INTO prefs (key, value) VALUES (?1, 1) ON CONFLICT (key) DO UPDATE SET value = "
    "CASE WHEN typeof(value) = 'integer' AND value >= 0 AND value < 2147483647 THEN value + 1 "
    "WHEN typeof(value) = 'integer' AND value = 2147483647 THEN value ELSE 1 END;";
// Opening may wait out another process's short hold of the lock: it comes before the first
// frame. A frame never waits more than this on the store: a busy write is queued instead.
constexpr int OPEN_BUSY_TIMEOUT_MS = 5000;
constexpr int FRAME_BUSY_TIMEOUT_MS = 2;

enum class OpenStatus { Ok, Damaged, Foreign, Unavailable };

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// `path` as the path part of an SQLite URI filename.
std::string UriPath(const fs::path& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri;
    for (const unsigned char c : path.native()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 0xf];
        }
    }
    return uri;
}

constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// A column as a stored value; none (with a warning, once) for a foreign type.
std::optional<PreferenceValue> ColumnValue(sqlite3_stmt* stmt, int column, std::string_view key) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(value);
            }
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return std::string(text ? text : "",
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
        }
        default:
            break;
    }
    LogWarningOnce("preference " + QuoteForLog(key) +
                   " holds a value that is neither a 32-bit integer nor a text; ignored");
    return std::nullopt;
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- Connection

struct PreferenceStore::Impl {
    // Declared before the statements so it is closed after they are finalized.
    DbPtr db;
    StmtPtr select;
    StmtPtr upsert;
    StmtPtr remove;
    StmtPtr increment;
    StmtPtr list;
    StmtPtr begin;
    StmtPtr commit;
    StmtPtr rollback;
    StmtPtr findLanded;
    StmtPtr addLanded;
    fs::path file;
    bool readOnly = false;
    bool writeFailed = false;
    std::function<void()> afterWrite;
    // Busy writes in order; reads see them first.
    PendingWrites pending{fs::path{}};
    // What this run last saw or wrote under each key (none: absent), loaded whole at open: a
    // read that finds the database busy answers from here, never with the caller's default.
    // Only this game writes the store (the data directory's lock), so it stays exact.
    std::map<std::string, std::optional<PreferenceValue>, std::less<>> known;

    std::string Error() const { return db ? sqlite3_errmsg(db.get()) : "out of memory"; }

    bool Exec(const char* sql, int& rc) {
        rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK;
    }

    bool Prepare(const char* sql, StmtPtr& stmt, int& rc) {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        stmt.reset(raw);
        return rc == SQLITE_OK;
    }

    // Opens `path` ("" or ":memory:" for memory) and checks that it is a usable store; a file
    // that did not exist (`created`) has nothing to check. `reason` explains anything but Ok.
    OpenStatus Connect(const std::string& path, int flags, std::string& reason,
                       bool created = false) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            reason = Error();
            db.reset();
            return OpenStatus::Unavailable;
        }
        sqlite3_busy_timeout(db.get(), OPEN_BUSY_TIMEOUT_MS);
        // A damaged file must be moved aside exactly as found: no checkpoint of its WAL into it
        // when this connection closes. Allowed again once the file has passed its check.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        auto fail = [&](int code) {
            reason = Error();
            return IsDamageCode(code) ? OpenStatus::Damaged : OpenStatus::Unavailable;
        };
        const bool inMemory = path == ":memory:";
        std::int64_t applicationId = 0;
        if (!readOnly && !inMemory && !created) {
            // Another program's database is left as it is: nothing here may write to it.
            StmtPtr id;
            if (!Prepare("PRAGMA application_id;", id, rc)) {
                return fail(rc);
            }
            rc = sqlite3_step(id.get());
            if (rc != SQLITE_ROW) {
                return fail(rc);
            }
            applicationId = sqlite3_column_int64(id.get(), 0);
            if (applicationId != 0 && applicationId != APPLICATION_ID) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08llx",
                              static_cast<unsigned long long>(applicationId & 0xffffffff));
                reason = std::string("its application_id ") + hex + " is another program's";
                return OpenStatus::Foreign;
            }
        }
        // Checked before anything writes to it: switching the journal mode rewrites the header.
        if (!created) {
            StmtPtr check;
            if (!Prepare("PRAGMA quick_check;", check, rc)) {
                return fail(rc);
            }
            rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) {
                return fail(rc);
            }
            const auto* verdict =
                reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict == nullptr || std::string_view(verdict) != "ok") {
                reason = std::string("integrity check failed: ") + (verdict ? verdict : "?");
                return OpenStatus::Damaged;
            }
        }
        if (!readOnly && !inMemory && sqlite3_db_readonly(db.get(), "main") == 1) {
            reason = "the file is read-only";
            return OpenStatus::Unavailable;  // Open decides whether that is damage
        }
        if (!readOnly && !inMemory) {
            StmtPtr mode;
            if (!Prepare(JOURNAL_MODE_SQL, mode, rc)) {
                return fail(rc);
            }
            rc = sqlite3_step(mode.get());
            if (rc != SQLITE_ROW) {
                return fail(rc);
            }
            const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
            if (got == nullptr || std::string_view(got) != "wal") {
                LogWarning("preference store " + QuoteForLog(path) +
                           " cannot use WAL (journal mode " + (got ? got : "?") +
                           "); writes stay durable, only slower");
            }
        }
        if (!Exec(CONFIGURE_SQL, rc)) {
            return fail(rc);
        }
        if (readOnly) {
            StmtPtr table;
            if (!Prepare("SELECT 1 FROM sqlite_schema WHERE type='table' AND name='prefs';", table,
                         rc)) {
                return fail(rc);
            }
            // An empty database is a store with no entries: leave the cached statements unset.
            if (sqlite3_step(table.get()) != SQLITE_ROW) {
                return OpenStatus::Ok;
            }
        } else {
            // One transaction: one commit. Ours from now on: stores made before the id was
            // written keep their progress. (A failure rolls back as the connection closes.)
            const std::string setId =
                !inMemory && applicationId == 0
                    ? "PRAGMA application_id=" + std::to_string(APPLICATION_ID) + ";"
                    : std::string();
            const std::string schema = std::string("BEGIN;") + SCHEMA_SQL + setId + "COMMIT;";
            if (!Exec(schema.c_str(), rc)) {
                return fail(rc);
            }
        }
        // A table of some other shape under our name is stored state we cannot use: treated
        // like damage, so it is kept aside rather than overwritten.
        if (!Prepare(SELECT_SQL, select, rc) || !Prepare(LIST_SQL, list, rc)) {
            reason = Error();
            return OpenStatus::Damaged;
        }
        if (!readOnly &&
            (!Prepare(UPSERT_SQL, upsert, rc) ||
             !Prepare("DELETE FROM prefs WHERE key = ?1;", remove, rc) ||
             !Prepare(INCREMENT_SQL, increment, rc) || !Prepare("BEGIN IMMEDIATE;", begin, rc) ||
             !Prepare("COMMIT;", commit, rc) || !Prepare("ROLLBACK;", rollback, rc) ||
             !Prepare("SELECT 1 FROM landed_writes WHERE id = ?1;", findLanded, rc) ||
             !Prepare("INSERT OR IGNORE INTO landed_writes (id) VALUES (?1);", addLanded, rc))) {
            reason = Error();
            return OpenStatus::Damaged;
        }
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return OpenStatus::Ok;
    }

    void Disconnect() {
        select.reset();
        upsert.reset();
        remove.reset();
        increment.reset();
        list.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        findLanded.reset();
        addLanded.reset();
        db.reset();
    }

    void SetBusyTimeout(int milliseconds) {
        if (db) {
            sqlite3_busy_timeout(db.get(), milliseconds);
        }
    }

    // Every entry into `known`; false when the database could not be read whole.
    bool LoadKnown() {
        known.clear();
        if (!list) {
            return true;
        }
        StatementUse use(list.get());
        int rc;
        while ((rc = use.Step()) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
            std::string keyText(key ? key : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(list.get(), 0)));
            known[keyText] = ColumnValue(list.get(), 1, keyText);
        }
        return rc == SQLITE_DONE;
    }

    // Reads the row of `key`, then lets the queued writes speak. `found` tells whether the key
    // exists even when its value is of a foreign type (then the result is none).
    std::optional<PreferenceValue> Lookup(std::string_view key, bool& found) const {
        found = false;
        if (!select) {
            return std::nullopt;
        }
        std::optional<PreferenceValue> value;
        {
            StatementUse use(select.get());
            use.BindText(1, key);
            const int rc = use.Step();
            if (rc == SQLITE_ROW) {
                found = true;
                value = ColumnValue(select.get(), 0, key);
            } else if (rc != SQLITE_DONE) {
                // Busy (another process's lock) or failing: this run's last sight of the key.
                if (!IsBusyCode(rc)) {
                    LogError("cannot read preference " + QuoteForLog(key) + ": " + Error());
                }
                const auto it = known.find(key);
                if (it != known.end()) {
                    found = it->second.has_value();
                    value = it->second;
                }
            }
        }
        bool touched = false;
        std::optional<PreferenceValue> after = pending.Overlay(key, value, touched);
        if (touched) {
            found = after.has_value();
            return after;
        }
        return value;
    }

    enum class Landing { Landed, Busy, Failed };

    // Runs one statement of a batch.
    int StepWrite(const PreferenceWrite& write) {
        switch (write.kind) {
            case PreferenceWrite::Kind::Set: {
                StatementUse use(upsert.get());
                use.BindText(1, write.key);
                use.BindValue(2, write.value);
                return use.Step();
            }
            case PreferenceWrite::Kind::Delete: {
                StatementUse use(remove.get());
                use.BindText(1, write.key);
                return use.Step();
            }
            case PreferenceWrite::Kind::Increment: {
                StatementUse use(increment.get());
                use.BindText(1, write.key);
                return use.Step();
            }
        }
        return SQLITE_MISUSE;
    }

    // Lands `writes` as one transaction. A queued batch passes its `id`: recorded with it, and
    // skipped when it is recorded already.
    Landing Land(const PreferenceBatch& writes, const std::string* id) {
        auto step = [](sqlite3_stmt* stmt) {
            StatementUse use(stmt);
            return use.Step();
        };
        int rc = step(begin.get());
        if (rc != SQLITE_DONE) {
            return Fail(writes, rc);
        }
        bool landedBefore = false;
        if (id != nullptr) {
            StatementUse use(findLanded.get());
            use.BindText(1, *id);
            rc = use.Step();
            landedBefore = rc == SQLITE_ROW;
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                return Abandon(writes, rc);
            }
        }
        if (!landedBefore) {
            for (const PreferenceWrite& write : writes) {
                if ((rc = StepWrite(write)) != SQLITE_DONE) {
                    return Abandon(writes, rc);
                }
            }
            if (id != nullptr) {
                StatementUse use(addLanded.get());
                use.BindText(1, *id);
                if ((rc = use.Step()) != SQLITE_DONE) {
                    return Abandon(writes, rc);
                }
            }
        }
        if ((rc = step(commit.get())) != SQLITE_DONE) {
            return Abandon(writes, rc);
        }
        if (!landedBefore) {
            for (const PreferenceWrite& write : writes) {
                auto& value = known[write.key];
                value = ValueAfter(write, value);
            }
        }
        if (afterWrite) {
            afterWrite();
        }
        return Landing::Landed;
    }

    Landing Abandon(const PreferenceBatch& writes, int rc) {
        const std::string error = Error();
        if (!sqlite3_get_autocommit(db.get())) {
            StatementUse use(rollback.get());
            use.Step();
        }
        return Fail(writes, rc, error);
    }

    Landing Fail(const PreferenceBatch& writes, int rc, std::string error = {}) {
        if (IsBusyCode(rc)) {
            return Landing::Busy;
        }
        LogError("cannot " +
                 std::string(writes.size() == 1 && writes[0].kind == PreferenceWrite::Kind::Delete
                                 ? "delete"
                                 : "write") +
                 " preference " + QuoteForLog(writes.empty() ? "" : writes[0].key) + ": " +
                 (error.empty() ? Error() : error));
        writeFailed = true;
        return Landing::Failed;
    }

    // Lands queued batches, oldest first, until one finds the database busy. True when the
    // queue is empty afterwards.
    bool LandPending() {
        while (!pending.Empty()) {
            const PendingWrites::Batch& batch = pending.Front();
            const Landing landed = Land(batch.writes, &batch.id);
            if (landed == Landing::Busy) {
                pending.SaveIfChanged();
                return false;
            }
            // A batch that fails for good (a full disk, a damaged file) is logged and dropped:
            // retrying it would hold back every later write.
            pending.PopFront();
        }
        pending.SaveIfChanged();
        // The pending file is gone: the ids that guarded it are not needed any more.
        int rc;
        Exec("DELETE FROM landed_writes;", rc);
        return true;
    }

    bool Apply(PreferenceBatch writes) {
        if (!upsert) {
            LogError("cannot " +
                     std::string(!writes.empty() && writes[0].kind == PreferenceWrite::Kind::Delete
                                     ? "delete"
                                     : "write") +
                     " preference " + QuoteForLog(writes.empty() ? "" : writes[0].key) +
                     ": the store is read-only");
            writeFailed = true;
            return false;
        }
        // Behind queued writes a new one waits its turn, so the order stays as made.
        if (!pending.Empty()) {
            pending.Push(std::move(writes));
            return true;
        }
        switch (Land(writes, nullptr)) {
            case Landing::Landed:
                return true;
            case Landing::Busy:
                LogWarningOnce("preference store " + QuotedPath(file) +
                               " is locked by another process; writes wait in " +
                               QuotePendingFile() + " and are retried");
                pending.Push(std::move(writes));
                return true;
            case Landing::Failed:
                return false;
        }
        return false;
    }

    std::string QuotePendingFile() const {
        return QuotedPath(file.parent_path() / PendingWrites::FILE_NAME);
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferenceStore::~PreferenceStore() {
    if (impl_ && !impl_->pending.Empty()) {
        FinishPendingWrites(EXIT_FLUSH_SECONDS);
    }
}

// ---- Warming up

struct PreferenceStore::WarmUp::State {
    DbPtr db;
    fs::path file;  // empty: in memory
    std::size_t done = 0;

    void Close() {
        db.reset();
        if (!file.empty()) {
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
                fs::remove(WithSuffix(file, suffix), ec);
            }
        }
    }
};

PreferenceStore::WarmUp::WarmUp() : state_(std::make_unique<State>()) {}
PreferenceStore::WarmUp::~WarmUp() {
    state_->Close();
}

bool PreferenceStore::WarmUp::Next() {
    // What opening and using a store runs, in the order it first runs it; errors change
    // nothing (the real store reports its own).
    static constexpr const char* STATEMENTS[] = {
        "PRAGMA application_id;",
        "PRAGMA quick_check;",
        JOURNAL_MODE_SQL,
        CONFIGURE_SQL,
        "BEGIN;",
        SCHEMA_SQL,
        "PRAGMA application_id=1;",
        "COMMIT;",
        UPSERT_SQL,
        INCREMENT_SQL,
        SELECT_SQL,
        LIST_SQL,
    };
    State& s = *state_;
    if (s.done == 0) {
        // A file, so that the file's code (its journal, its locks) runs too.
        std::error_code ec;
        const fs::path directory = fs::temp_directory_path(ec);
        if (!ec) {
            s.file = directory / ("sumcross-warm-up-" + std::to_string(::getpid()) + ".sqlite3");
        }
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
        if (s.file.empty() || sqlite3_open_v2(s.file.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(raw);
            raw = nullptr;
            s.file.clear();
            sqlite3_open_v2(":memory:", &raw, flags, nullptr);
        }
        s.db.reset(raw);
    } else if (s.db != nullptr && s.done <= std::size(STATEMENTS)) {
        // Every statement of a text, each stepped to its end with its parameters bound.
        const char* sql = STATEMENTS[s.done - 1];
        while (sql != nullptr && *sql != '\0') {
            sqlite3_stmt* raw = nullptr;
            const char* rest = nullptr;
            if (sqlite3_prepare_v2(s.db.get(), sql, -1, &raw, &rest) != SQLITE_OK) {
                break;
            }
            const StmtPtr statement(raw);
            if (raw != nullptr) {
                StatementUse use(raw);
                for (int i = 1; i <= sqlite3_bind_parameter_count(raw); ++i) {
                    use.BindText(i, "warm");
                }
                while (use.Step() == SQLITE_ROW) {
                }
            }
            sql = rest;
        }
    }
    if (++s.done > std::size(STATEMENTS)) {
        s.Close();
        return false;
    }
    return true;
}

// ---- Opening

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    auto impl = std::make_unique<Impl>();
    std::string reason;
    if (impl->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason) !=
        OpenStatus::Ok) {
        // Only an exhausted machine fails here; the store then answers every read with the
        // default and every write with a logged error.
        LogError("cannot open an in-memory preference store: " + reason);
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

namespace {

std::unique_ptr<PreferenceStore> InMemoryFallback() {
    LogWarning("progress is kept in memory for this run only and will not be saved");
    return PreferenceStore::OpenInMemory();
}

// Moves `file` and its companions aside. Returns the new path of `file`.
Result<fs::path> MoveAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    // Never overwrite an earlier copy, however fast damage repeats.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)) ||
                    fs::exists(fs::symlink_status(WithSuffix(target, "-wal"), ec));
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        return Result<fs::path>::Error(ec.message());
    }
    // Companions keep their suffix after the new name, so the moved copy still opens whole.
    for (const char* suffix : COMPANION_SUFFIXES) {
        const fs::path companion = WithSuffix(file, suffix);
        if (fs::exists(fs::symlink_status(companion, ec))) {
            fs::rename(companion, WithSuffix(target, suffix), ec);
            if (ec) {
                LogError("cannot move " + QuotedPath(companion) + " aside: " + ec.message());
            }
        }
    }
    SyncDirectory(file.parent_path());
    return target;
}

// Every entry of a damaged store that still reads, in key order, up to the first row that
// does not. Opens the file read-only and leaves its WAL unapplied.
std::vector<PreferenceEntry> ReadWhatStillReads(const fs::path& file) {
    std::vector<PreferenceEntry> entries;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        return entries;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), OPEN_BUSY_TIMEOUT_MS);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs;", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        return entries;
    }
    StmtPtr owned(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string keyText(key ? key : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = ColumnValue(stmt, 1, keyText)) {
            entries.push_back({std::move(keyText), std::move(*value)});
        }
    }
    return entries;
}

bool Writable(const fs::path& path, int mode) {
    return ::access(path.c_str(), mode) == 0;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dataDir) {
    if (const Status prepared = DataDirectory::Prepare(dataDir); !prepared) {
        LogError(prepared.message());
        return InMemoryFallback();
    }
    const fs::path file = dataDir / FILE_NAME;
    std::error_code ec;
    const fs::file_status found = fs::symlink_status(file, ec);
    bool fresh = !fs::exists(found);

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    std::string reason;
    constexpr int FLAGS = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    OpenStatus status = OpenStatus::Ok;
    if (!fresh && !fs::is_regular_file(found)) {
        // A link or a FIFO planted under our name is never opened, let alone written through.
        status = OpenStatus::Foreign;
        reason = fs::is_symlink(found) ? "it is a link" : "it is not a regular file";
    } else {
        status = impl->Connect(file.string(), FLAGS, reason, fresh);
    }
    if (status == OpenStatus::Unavailable && reason == "the file is read-only" &&
        Writable(file, W_OK) && Writable(dataDir, W_OK | X_OK)) {
        // SQLite opens a writable file read-only when a header byte says a newer format wrote
        // it: damage that would keep every later start in memory.
        status = OpenStatus::Damaged;
        reason = "it opens read-only though the file and its directory are writable";
    }
    std::vector<PreferenceEntry> kept;
    if (status == OpenStatus::Damaged || status == OpenStatus::Foreign) {
        impl->Disconnect();
        // Someone else's database is kept exactly as found; ours gives what still reads.
        if (status == OpenStatus::Damaged) {
            kept = ReadWhatStillReads(file);
        }
        const char* what = status == OpenStatus::Damaged ? "is damaged" : "is not ours";
        const Result<fs::path> moved = MoveAside(file);
        if (!moved) {
            LogError("preference store " + QuotedPath(file) + " " + what + " (" + reason +
                     ") and cannot be moved aside: " + moved.error());
            return InMemoryFallback();
        }
        LogError("preference store " + QuotedPath(file) + " " + what + " (" + reason +
                 "); moved it to " + QuotedPath(*moved) + " and starting with fresh progress" +
                 (status == OpenStatus::Damaged
                      ? " (" + std::to_string(kept.size()) + " entries that still read kept)"
                      : std::string()));
        status = impl->Connect(file.string(), FLAGS, reason, true);
        fresh = true;
    }
    if (status != OpenStatus::Ok) {
        LogError("cannot open preference store " + QuotedPath(file) + ": " + reason);
        impl->Disconnect();
        return InMemoryFallback();
    }
    if (fresh) {
        SyncDirectory(dataDir);
    }
    if (!impl->LoadKnown()) {
        LogError("cannot read preference store " + QuotedPath(file) + " whole: " + impl->Error());
    }
    // Writes an earlier run could not land come next, before anything reads; what a damaged
    // store still held goes before them (it is older). Neither waits for a lock another
    // process still holds: they stay queued and are retried.
    impl->SetBusyTimeout(FRAME_BUSY_TIMEOUT_MS);
    impl->pending = PendingWrites(dataDir / PendingWrites::FILE_NAME);
    const size_t left = impl->pending.LoadFile();
    if (!kept.empty()) {
        PreferenceBatch copy;
        for (PreferenceEntry& entry : kept) {
            copy.push_back(PreferenceWrite::Set(std::move(entry.key), std::move(entry.value)));
        }
        if (impl->Land(copy, nullptr) == Impl::Landing::Busy) {
            impl->pending.PushFront(std::move(copy));
        }
    }
    if (!impl->pending.Empty()) {
        impl->LandPending();
    }
    if (left > 0) {
        LogInfo("preference writes left by an earlier run: " + std::to_string(left) + ", " +
                (impl->pending.Empty() ? "all landed now" : "waiting for the lock"));
    }
    impl->SetBusyTimeout(FRAME_BUSY_TIMEOUT_MS);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

Result<PreferenceStore> PreferenceStore::OpenReadOnly(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        return Result<PreferenceStore>::Error("no preference store at " + QuotedPath(file));
    }
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->readOnly = true;
    std::string reason;
    const OpenStatus status = impl->Connect(ReadOnlyUri(file), ReadOnlyFlags(), reason);
    if (status != OpenStatus::Ok) {
        return Result<PreferenceStore>::Error(
            (status == OpenStatus::Damaged
                 ? "preference store " + QuotedPath(file) + " is damaged: "
                 : "cannot open preference store " + QuotedPath(file) + ": ") +
            reason);
    }
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(impl)));
}

std::string PreferenceStore::ReadOnlyUri(const fs::path& file) {
    std::error_code ec;
    // With no WAL beside it no game is running and nothing is pending, so the file is read as
    // immutable: a plain read-only connection would leave new -wal and -shm files behind. With
    // one, the running game's -shm is there to share; a read-only connection takes no write
    // lock, so the game never waits for it.
    const bool walPresent = fs::exists(fs::symlink_status(WithSuffix(file, "-wal"), ec));
    return "file:" + UriPath(file) + (walPresent ? "?mode=ro" : "?immutable=1");
}

int PreferenceStore::ReadOnlyFlags() {
    return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
}

// ---- Reading and writing

std::optional<PreferenceValue> PreferenceStore::Get(std::string_view key) const {
    bool found = false;
    return impl_->Lookup(key, found);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    bool found = false;
    impl_->Lookup(key, found);
    return found;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const std::optional<PreferenceValue> value = Get(key);
    if (!value) {
        return defaultValue;
    }
    if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        return *number;
    }
    LogWarningOnce("preference " + QuoteForLog(key) +
                   " holds a text, not an integer; using the default");
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<PreferenceValue> value = Get(key);
    if (!value) {
        return std::string(defaultValue);
    }
    if (auto* text = std::get_if<std::string>(&*value)) {
        return std::move(*text);
    }
    LogWarningOnce("preference " + QuoteForLog(key) +
                   " holds an integer, not a text; using the default");
    return std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    return Apply({PreferenceWrite::Set(std::string(key), value)});
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Apply({PreferenceWrite::Set(std::string(key), std::string(value))});
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    return Apply({PreferenceWrite::Delete(std::string(key))});
}

bool PreferenceStore::Apply(PreferenceBatch writes) {
    if (writes.empty()) {
        return true;
    }
    return impl_->Apply(std::move(writes));
}

size_t PreferenceStore::PendingWriteCount() const {
    return impl_->pending.Size();
}

bool PreferenceStore::RetryPendingWrites() {
    return impl_->pending.Empty() || impl_->LandPending();
}

bool PreferenceStore::FinishPendingWrites(double seconds) {
    const double end = SteadySeconds() + seconds;
    while (!impl_->pending.Empty()) {
        const double left = end - SteadySeconds();
        if (left <= 0) {
            break;
        }
        // Waits inside SQLite for the lock, up to what is left of the time.
        impl_->SetBusyTimeout(static_cast<int>(left * 1000) + 1);
        impl_->LandPending();
    }
    impl_->SetBusyTimeout(FRAME_BUSY_TIMEOUT_MS);
    impl_->pending.SaveIfChanged();
    if (!impl_->pending.Empty()) {
        LogWarning(std::to_string(impl_->pending.Size()) +
                   " preference writes could not land before exit (the store is locked); they "
                   "wait in " +
                   impl_->QuotePendingFile() + " for the next start");
        return false;
    }
    return true;
}

void PreferenceStore::SetAfterWrite(std::function<void()> callback) {
    impl_->afterWrite = std::move(callback);
}

bool PreferenceStore::Flush() {
    return !std::exchange(impl_->writeFailed, false);
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    if (!impl_->list) {
        return entries;
    }
    StatementUse use(impl_->list.get());
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
        sqlite3_stmt* stmt = impl_->list.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string keyText(key ? key : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        if (auto value = ColumnValue(stmt, 1, keyText)) {
            entries.push_back({std::move(keyText), std::move(*value)});
        }
    }
    if (rc != SQLITE_DONE) {
        LogError("cannot list preferences: " + impl_->Error());
    }
    return entries;
}

bool PreferenceStore::IsInMemory() const {
    return impl_->file.empty();
}
bool PreferenceStore::IsReadOnly() const {
    return impl_->readOnly;
}
const fs::path& PreferenceStore::FilePath() const {
    return impl_->file;
}

}  // namespace platform
