// Holds the write lock of a progress store for a while, as another program might (scripts/soak
// grabs it at random moments while the game plays):
//   sumcross_tool_storelock DATA_DIR SECONDS
// Waits up to 5 s for the lock (the game holds it for a commit at a time), holds it SECONDS,
// lets go. Never changes the store. Exit status 0 when it held the lock, 1 otherwise.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/store/PreferenceStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sumcross_tool_storelock DATA_DIR SECONDS\n");
        return 1;
    }
    const std::filesystem::path file =
        std::filesystem::path(argv[1]) / platform::PreferenceStore::FILE_NAME;
    const double seconds = std::strtod(argv[2], nullptr);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store lock: cannot open %s\n", file.c_str());
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store lock: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::printf("held the store's lock for %.2f s\n", seconds);
    return 0;
}
