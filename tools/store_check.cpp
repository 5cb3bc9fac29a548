// Checks a progress store after the game was killed (scripts/soak): the database passes its
// integrity check, no level's win count is lower than in the previous check, and every stored
// board is well-formed and playable on its level. Prints one line of findings.
//   sumcross_tool_storecheck DATA_DIR WINS_FILE
// WINS_FILE holds "key count" lines from the previous check; it is rewritten with the new
// counts. Exit status 0 when all holds, 1 otherwise (the reason on stderr).
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "game/GameSave.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/SavedBoard.h"
#include "game/UserData.h"
#include "platform/store/PreferenceStore.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "store check: %s\n", why.c_str());
    return 1;
}

// PRAGMA integrity_check on the file itself, read-only.
std::string IntegrityVerdict(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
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
    sqlite3_close(db);
    return verdict;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Fail("usage: sumcross_tool_storecheck DATA_DIR WINS_FILE");
    }
    const std::filesystem::path file =
        std::filesystem::path(argv[1]) / platform::PreferenceStore::FILE_NAME;
    if (!std::filesystem::exists(file)) {
        std::puts("no store yet");
        return 0;
    }
    const std::string verdict = IntegrityVerdict(file);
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
    std::ofstream out(argv[2], std::ios::trunc);
    long total = 0;
    for (const auto& [key, count] : now) {
        out << key << ' ' << count << '\n';
        total += count;
    }
    std::printf("integrity ok, %ld wins over %zu levels, none lower, %d saves well-formed\n", total,
                now.size(), saves);
    return 0;
}
