// Checks a progress store after the game was killed or stopped (scripts/soak): the database
// passes its integrity check, no level's win count is lower than in the previous check, every
// stored board is well-formed and playable on its level, and (with --wins N) all wins together
// come to exactly N. Wins still waiting in the pending-writes file (the database was locked when
// the game ended) count as stored. Prints one line of findings, ending in "total N".
//   sumcross_tool_storecheck DATA_DIR WINS_FILE [--wins N]
// WINS_FILE holds "key count" lines from the previous check; it is rewritten with the new
// counts. Reads only: the store is opened as the prefs command opens it (no lock, no -wal or
// -shm left behind). Exit status 0 when all holds, 1 otherwise (the reason on stderr).
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "game/GameSave.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/SavedBoard.h"
#include "game/UserData.h"
#include "platform/store/PendingWrites.h"
#include "platform/store/PreferenceStore.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "store check: %s\n", why.c_str());
    return 1;
}

// PRAGMA integrity_check on the file itself, read-only; `landed` gets the ids of pending
// batches that have landed already.
std::string IntegrityVerdict(const std::filesystem::path& file, std::set<std::string>& landed) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(platform::PreferenceStore::ReadOnlyUri(file).c_str(), &db,
                        platform::PreferenceStore::ReadOnlyFlags(), nullptr) != SQLITE_OK) {
        const std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return error;
    }
    std::string verdict;
    sqlite3_exec(
        db, "PRAGMA integrity_check;",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "?";
            return 0;
        },
        &verdict, nullptr);
    sqlite3_exec(
        db, "SELECT id FROM landed_writes;",
        [](void* out, int, char** values, char**) {
            static_cast<std::set<std::string>*>(out)->insert(values[0] != nullptr ? values[0] : "");
            return 0;
        },
        &landed, nullptr);
    sqlite3_close(db);
    return verdict;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<long> expectedWins;
    if (argc == 5 && std::string_view(argv[3]) == "--wins") {
        expectedWins = std::strtol(argv[4], nullptr, 10);
    } else if (argc != 3) {
        return Fail("usage: sumcross_tool_storecheck DATA_DIR WINS_FILE [--wins N]");
    }
    const std::filesystem::path file =
        std::filesystem::path(argv[1]) / platform::PreferenceStore::FILE_NAME;
    if (!std::filesystem::exists(file)) {
        std::puts("no store yet");
        return 0;
    }
    std::set<std::string> landed;
    const std::string verdict = IntegrityVerdict(file, landed);
    if (verdict != "ok") {
        return Fail("integrity check: " + verdict);
    }
    const auto store = platform::PreferenceStore::OpenReadOnly(file);
    if (!store) {
        return Fail("cannot read the store: " + store.error());
    }
    std::map<std::string, long> before;
    {
        std::ifstream in(argv[2]);
        std::string key;
        long count = 0;
        while (in >> key >> count) {
            before[key] = count;
        }
    }
    std::map<std::string, long> now = before;
    int saves = 0;
    for (const auto& level : sumcross::LevelsData::GetAllLevels()) {
        const std::string winsKey = sumcross::UserData::WinsKey(level->levelId);
        if (const auto value = store->Get(winsKey)) {
            const auto* wins = std::get_if<std::int32_t>(&*value);
            if (wins == nullptr || *wins < 0) {
                return Fail(winsKey + " is not a count");
            }
            if (*wins < before[winsKey]) {
                return Fail(winsKey + " fell from " + std::to_string(before[winsKey]) + " to " +
                            std::to_string(*wins));
            }
            now[winsKey] = *wins;
        }
        if (const auto value = store->Get(sumcross::UserData::SaveKey(level->levelId))) {
            const auto* text = std::get_if<std::string>(&*value);
            if (text == nullptr) {
                return Fail("the save of " + level->levelId + " is not a text");
            }
            const auto save = sumcross::GameSave::FromJson(*text);
            if (!save || !save->equationStrings) {
                return Fail("the save of " + level->levelId + " is malformed: " + *text);
            }
            if (const platform::Status playable =
                    sumcross::SavedBoard::Check(*level, *save->equationStrings);
                !playable) {
                return Fail("the save of " + level->levelId +
                            " cannot be played: " + playable.message());
            }
            ++saves;
        }
    }
    // Wins that wait for the lock: stored as far as the player is concerned.
    platform::PendingWrites pending(std::filesystem::path(argv[1]) /
                                    platform::PendingWrites::FILE_NAME);
    pending.LoadFile();
    long waiting = 0;
    for (const platform::PendingWrites::Batch& batch : pending.Batches()) {
        if (landed.contains(batch.id)) {
            continue;
        }
        for (const platform::PreferenceWrite& write : batch.writes) {
            if (write.kind == platform::PreferenceWrite::Kind::Increment &&
                write.key.ends_with(".wins")) {
                ++now[write.key];
                ++waiting;
            }
        }
    }
    std::ofstream out(argv[2], std::ios::trunc);
    long total = 0;
    for (const auto& [key, count] : now) {
        out << key << ' ' << count << '\n';
        total += count;
    }
    if (expectedWins && total != *expectedWins) {
        return Fail("the store holds " + std::to_string(total) + " wins (" +
                    std::to_string(waiting) + " of them pending), the games completed " +
                    std::to_string(*expectedWins));
    }
    std::printf(
        "integrity ok, %ld wins over %zu levels (%ld pending), none lower, %d saves well-formed, "
        "total %ld\n",
        total, now.size(), waiting, saves, total);
    return 0;
}
