// The game binary on a data directory that other programs share: planted links and FIFOs, a
// second game, another process holding the database's lock, damaged or foreign headers, stored
// placements that would win, and what the log says about all of it. Every case runs the real
// binary on a real store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../RunSumcross.h"
#include "TempDir.h"
#include "platform/store/PendingWrites.h"
#include "platform/store/PreferenceStore.h"

namespace sumcross {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// `path` in single quotes for the shell (appended piecewise: g++ 12 warns falsely about
// "'" + string).
std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted.append(path.string()).push_back('\'');
    return quoted;
}

// Holds the database's write lock from this process, as another program would.
class DatabaseLockHolder {
public:
    explicit DatabaseLockHolder(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DatabaseLockHolder() { Release(); }
    bool Held() const { return held_; }
    void Release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

class HostileStore : public ::testing::Test {
protected:
    testsupport::TempDir temp;
    fs::path data = temp.path() / "data";

    void SetUp() override { fs::create_directories(data); }

    fs::path Store() const { return data / platform::PreferenceStore::FILE_NAME; }

    testsupport::ProcessRun Game(const std::string& arguments) const {
        return testsupport::RunSumcross("--headless --data-dir " + Quoted(data) + " " + arguments);
    }

    // The stored entries as the prefs command lists them.
    std::map<std::string, Json> Prefs() const {
        std::map<std::string, Json> entries;
        const testsupport::ProcessRun run =
            testsupport::RunSumcross("prefs --data-dir " + Quoted(data));
        EXPECT_EQ(run.status, 0) << run.output;
        for (const std::string& line : run.Lines()) {
            const Json entry = Json::parse(line, nullptr, false);
            if (entry.is_object()) {
                entries[entry["key"].get<std::string>()] = entry["value"];
            }
        }
        return entries;
    }

    int Events(const std::string& name) const {
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(data / "analytics.jsonl", ec))) {
            return 0;  // planted FIFOs and links are not read here either
        }
        std::ifstream in(data / "analytics.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            const Json event = Json::parse(line, nullptr, false);
            count += event.is_object() && event.value("event", "") == name ? 1 : 0;
        }
        return count;
    }

    // The wins a run made: its GameCompleted events, and the win it counted in the 0.2 s before
    // that event when the run ended there (its last scene shows the board won, no menu over
    // it: the end of the win would have opened one or loaded the next board).
    int WinsOfRun(const fs::path& dump) const {
        const Json scene = Json::parse(ReadAll(dump), nullptr, false);
        const bool inFlight = scene.is_object() && scene.value("gameState", "") == "Win" &&
                              !scene.value("modalOpen", true);
        return Events("GameCompleted") + (inFlight ? 1 : 0);
    }
    fs::path Dump() const { return temp.path() / "last-scene.json"; }
    std::string DumpArgument() const { return " --dump-scene " + Quoted(Dump()); }

    // Writes entries into the store as an earlier run (or a hand edit) left them.
    void Plant(const std::map<std::string, platform::PreferenceValue>& entries) const {
        auto store = platform::PreferenceStore::Open(data);
        for (const auto& [key, value] : entries) {
            if (const auto* number = std::get_if<std::int32_t>(&value)) {
                store->SetInt(key, *number);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
    }

    std::vector<std::string> MovedAside() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }
};

// ---- Files the game writes and reads

TEST_F(HostileStore, PlantedLinksAreNeverWrittenThroughAndFifosNeverWaitedOn) {
    struct Case {
        const char* name;  // planted in the data directory
        bool fifo;         // else a link to a file outside
    };
    for (const Case& c :
         {Case{"sprites.cache", false}, Case{"sprites.cache", true}, Case{"analytics.jsonl", false},
          Case{"analytics.jsonl", true}, Case{platform::PendingWrites::FILE_NAME, false},
          Case{platform::PendingWrites::FILE_NAME, true}, Case{"prefs.sqlite3", false},
          Case{"prefs.sqlite3", true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a link"));
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path planted = data / c.name;
        const fs::path target = temp.path() / "precious";
        WriteAll(target, "precious");
        if (c.fifo) {
            ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0);
        } else {
            fs::create_symlink(target, planted);
        }
        // A FIFO that were opened for reading or writing would hang the game right here.
        const auto run = testsupport::RunSumcross(
            "--headless --autoplay --level '+1' --frames 600 "
            "--data-dir " +
            Quoted(data));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(ReadAll(target), "precious") << "the link's target is untouched";
        EXPECT_GE(Events("GameCompleted"), c.name == std::string("analytics.jsonl") ? 0 : 1);
        // Progress still lands in a real store.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Store()))) << run.output;
        EXPECT_GE(Prefs()["level.+1.wins"].get<int>(), 1) << run.output;
    }
}

TEST_F(HostileStore, TheGameLeavesNoTemporaryFilesBehind) {
    const auto run = Game("--autoplay --level '+1' --frames 600");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// ---- One game per data directory

TEST_F(HostileStore, ASecondGameOnTheDirectoryStopsBeforeTouchingTheStore) {
    // Whoever holds the lock (a running game here, by flock as a game takes it).
    const fs::path lockFile = data / "sumcross.lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    for (const char* arguments : {"--frames 5", "--level '+2' --frames 5", "--autoplay"}) {
        SCOPED_TRACE(arguments);
        const auto second = Game(arguments);
        EXPECT_EQ(second.status, 1) << second.output;
        EXPECT_NE(second.output.find("Sumcross is already running with the data directory \"" +
                                     data.string() + "\""),
                  std::string::npos)
            << second.output;
        EXPECT_FALSE(fs::exists(Store())) << "the store was not touched";
        EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
    }
    // Reading commands take no lock.
    for (const char* command : {"levels", "puzzles '+1'", "prefs --data-dir"}) {
        const auto run = testsupport::RunSumcross(
            std::string(command) +
            (std::string(command).ends_with("--data-dir") ? " " + Quoted(data) : ""));
        EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
    }
    ::close(fd);
    EXPECT_EQ(Game("--frames 5").status, 0) << "the lock goes with its holder";
}

TEST_F(HostileStore, TwoGamesStartedTogetherNeverBothRun) {
    const std::string log1 = (temp.path() / "1.log").string();
    const std::string log2 = (temp.path() / "2.log").string();
    const std::string arguments = "--headless --autoplay --level '+1' --frames 900 --data-dir " +
                                  Quoted(data) + DumpArgument();
    const pid_t first = testsupport::StartSumcross(arguments, log1);
    const pid_t second = testsupport::StartSumcross(arguments, log2);
    const int a = testsupport::WaitForExit(first, std::chrono::seconds(240));
    const int b = testsupport::WaitForExit(second, std::chrono::seconds(240));
    EXPECT_TRUE((a == 0 && b == 1) || (a == 1 && b == 0)) << a << " " << b << "\n"
                                                          << ReadAll(log1) << ReadAll(log2);
    // Every win of the game that ran is stored, none lost to the other.
    EXPECT_EQ(Prefs()["level.+1.wins"].get<int>(), WinsOfRun(Dump()));
}

// ---- Atomic wins

TEST_F(HostileStore, AWinCountsInTheStoreWithTodaysRuleForOddCounts) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::optional<platform::PreferenceValue> stored;
        std::int64_t firstWin;  // the count after one win
    };
    for (const Case& c :
         {Case{"absent", std::nullopt, 1}, Case{"five", 5, 6}, Case{"negative", -7, 1},
          Case{"a text", std::string("many"), 1}, Case{"one below the largest", MAX - 1, MAX},
          Case{"the largest", MAX, MAX}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        if (c.stored) {
            Plant({{"level.+1.wins", *c.stored}});
        }
        const auto run = Game("--autoplay --level '+1' --frames 600" + DumpArgument());
        ASSERT_EQ(run.status, 0) << run.output;
        const int wins = WinsOfRun(Dump());
        ASSERT_GE(wins, 1);
        const std::int64_t expected = std::min<std::int64_t>(c.firstWin + wins - 1, MAX);
        EXPECT_EQ(Prefs()["level.+1.wins"].get<std::int64_t>(), expected) << wins << " wins";
    }
}

// ---- A busy store

TEST_F(HostileStore, WinsMadeWhileAnotherProcessHoldsTheLockLandWhenItGoes) {
    ASSERT_EQ(Game("--frames 2").status, 0);  // a store to lock
    struct Case {
        const char* what;
        bool releaseDuringRun;
    };
    for (const Case& c :
         {Case{"released while the game runs", true}, Case{"held past the game's end", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove(data / "analytics.jsonl");
        const int before =
            Prefs().contains("level.+1.wins") ? Prefs()["level.+1.wins"].get<int>() : 0;
        auto holder = std::make_unique<DatabaseLockHolder>(Store());
        ASSERT_TRUE(holder->Held());
        const std::string log = (temp.path() / "busy.log").string();
        const pid_t game = testsupport::StartSumcross(
            "--headless --autoplay --level '+1' --frames 1500 --data-dir " + Quoted(data) +
                DumpArgument(),
            log);
        if (c.releaseDuringRun) {
            // Some wins are made under the lock, the rest after it.
            for (int i = 0; i < 400 && Events("GameCompleted") < 2; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            holder->Release();
        }
        ASSERT_EQ(testsupport::WaitForExit(game, std::chrono::seconds(240)), 0) << ReadAll(log);
        const int wins = WinsOfRun(Dump());
        ASSERT_GE(wins, 1) << ReadAll(log);
        if (!c.releaseDuringRun) {
            EXPECT_TRUE(fs::exists(data / platform::PendingWrites::FILE_NAME)) << ReadAll(log);
            EXPECT_NE(ReadAll(log).find("wait in"), std::string::npos) << ReadAll(log);
            holder->Release();
            // The next start lands them first.
            ASSERT_EQ(Game("--frames 1").status, 0);
        }
        EXPECT_FALSE(fs::exists(data / platform::PendingWrites::FILE_NAME));
        EXPECT_EQ(Prefs()["level.+1.wins"].get<int>(), before + wins) << ReadAll(log);
    }
}

TEST_F(HostileStore, PendingWritesAreAppliedOnceEvenWhenTheirFileOutlivesTheirLanding) {
    ASSERT_EQ(Game("--frames 2").status, 0);
    const platform::PendingWrites::Batch batch{
        "a-batch", {platform::PreferenceWrite::Increment("level.+1.wins")}};
    WriteAll(data / platform::PendingWrites::FILE_NAME,
             platform::PendingWrites::ToLine(batch) + "\nnot a batch\n");
    auto run = Game("--frames 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("line 2 is not a batch of writes"), std::string::npos) << run.output;
    EXPECT_EQ(Prefs()["level.+1.wins"].get<int>(), 1);
    // A kill between the landing and the file's removal leaves the file: its batch does not
    // count twice while the id of its landing is still recorded.
    {
        sqlite3* db = nullptr;
        sqlite3_open(Store().c_str(), &db);
        sqlite3_exec(db, "INSERT INTO landed_writes (id) VALUES ('again');", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    WriteAll(data / platform::PendingWrites::FILE_NAME,
             platform::PendingWrites::ToLine({"again", batch.writes}) + "\n");
    ASSERT_EQ(Game("--frames 1").status, 0);
    EXPECT_EQ(Prefs()["level.+1.wins"].get<int>(), 1);
    EXPECT_FALSE(fs::exists(data / platform::PendingWrites::FILE_NAME));
}

// ---- Damaged and foreign headers

TEST_F(HostileStore, ADamagedHeaderKeepsWhatStillReadsAndAForeignStoreIsLeftAlone) {
    struct Case {
        const char* what;
        size_t offset;
        std::string bytes;
        bool keepsProgress;
        bool movedAside;
    };
    for (const Case& c : {
             // A newer write version: SQLite opens the writable file read-only.
             Case{"write version 3", 18, "\x03", true, true},
             Case{"write version 255", 18, "\xff", true, true},
             Case{"no magic", 0, "SQLite format 4", false, true},
             Case{"another program's application_id", 68, "ABCD", false, true},
             // Stores from before the id was written are ours: they get it and keep everything.
             Case{"no application_id", 68, std::string(4, '\0'), true, false},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        Plant({{"level.+1.wins", 4}, {"currentLevel", std::string("+2")}});
        std::string file = ReadAll(Store());
        ASSERT_FALSE(fs::exists(data / "prefs.sqlite3-wal")) << "closed cleanly";
        file.replace(c.offset, c.bytes.size(), c.bytes);
        WriteAll(Store(), file);

        const auto run = Game("--frames 3");
        ASSERT_EQ(run.status, 0) << run.output;
        auto prefs = Prefs();
        if (c.keepsProgress) {
            EXPECT_EQ(prefs["level.+1.wins"], 4) << run.output;
            EXPECT_EQ(prefs["currentLevel"], "+2") << run.output;
        } else {
            EXPECT_FALSE(prefs.contains("level.+1.wins")) << run.output;
        }
        const auto aside = MovedAside();
        EXPECT_EQ(aside.size(), c.movedAside ? 1u : 0u) << run.output;
        if (c.movedAside && !aside.empty()) {
            EXPECT_NE(run.output.find("moved it to"), std::string::npos) << run.output;
            if (!c.keepsProgress) {
                EXPECT_EQ(ReadAll(data / aside.front()), file) << "moved aside untouched";
            }
        }
        // The store in place is ours now, and the next start is a quiet one.
        const std::string header = ReadAll(Store()).substr(68, 4);
        EXPECT_EQ(header, "ScX1");
        const auto again = Game("--frames 3");
        EXPECT_EQ(again.output.find("[error]"), std::string::npos) << again.output;
        EXPECT_EQ(MovedAside().size(), aside.size());
    }
}

// ---- Placements never win

TEST_F(HostileStore, AStoredPlacementThatWouldWinComesBackWithATileLoose) {
    struct Case {
        const char* what;
        const char* cells;
        int linked;  // tiles restored into cells
    };
    for (const Case& c : {
             Case{"the solution", R"({"0,0":"2","1,0":"+","2,0":"7","3,0":"=","4,0":"9"})", 4},
             Case{"another true arrangement",
                  R"({"0,0":"7","1,0":"+","2,0":"2","3,0":"=","4,0":"9"})", 4},
             Case{"a full board with a false row",
                  R"({"0,0":"9","1,0":"+","2,0":"2","3,0":"=","4,0":"7"})", 5},
         }) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        Plant({{"currentLevel", std::string("+1")},
               {"level.+1.save", std::string(R"({"equationStrings":["2+7=9"]})")},
               {"level.+1.placement",
                std::string(R"({"board":["2+7=9"],"cells":)") + c.cells + "}"}});
        const fs::path dump = temp.path() / "scene.json";
        const auto run =
            Game("--level '+1' --frames 60 --no-analytics --dump-scene " + Quoted(dump));
        ASSERT_EQ(run.status, 0) << run.output;
        const Json scene = Json::parse(ReadAll(dump));
        int linked = 0;
        for (const Json& tile : scene["tiles"]) {
            linked += tile["linkedCell"].is_null() ? 0 : 1;
        }
        EXPECT_EQ(linked, c.linked) << run.output;
        EXPECT_EQ(scene["gameState"], "Playing");
        EXPECT_FALSE(Prefs().contains("level.+1.wins")) << "no win without a move";
    }
}

// ---- Tools read without writing

TEST_F(HostileStore, ReadingCommandsLeaveNoCompanionFilesAndNeverHoldTheGameUp) {
    ASSERT_EQ(Game("--autoplay --level '+1' --frames 300").status, 0);
    ASSERT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(testsupport::RunSumcross("prefs --data-dir " + Quoted(data)).status, 0);
    }
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-shm"));

    // While a game plays, the listing reads beside it; the game's writes never wait for it.
    const std::string log = (temp.path() / "game.log").string();
    const pid_t game = testsupport::StartSumcross(
        "--headless --autoplay --level '+1' --frames 600 --data-dir " + Quoted(data), log);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(testsupport::RunSumcross("prefs --data-dir " + Quoted(data)).status, 0);
    }
    ASSERT_EQ(testsupport::WaitForExit(game, std::chrono::seconds(240)), 0) << ReadAll(log);
    EXPECT_EQ(ReadAll(log).find("locked"), std::string::npos) << ReadAll(log);
    // A game that ends while a listing still reads cannot remove its -wal (SQLite's rule); the
    // next game's clean end does, and the listings themselves never add one.
    ASSERT_EQ(Game("--frames 1").status, 0);
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-shm"));
}

// ---- One line per cause

TEST_F(HostileStore, AStoredValueIsWarnedAboutOnceAndOutsideTextIsEscaped) {
    // A directory name with a terminal escape and a line break in it.
    data = temp.path() / "data\x1b[31m\nred";
    fs::create_directories(data);
    Plant(
        {{"theme", std::string("neon\x1b[2J")},
         {"currentLevel", std::string("+1")},
         {"level.+1.save", std::string(R"({"equationStrings":["2+7=9"]})")},
         {"level.+1.placement", std::string(R"({"board":["2+7=9"],"cells":{"\u001b]0;x":"2"}})")}});
    WriteAll(data / "sprites.cache", "not a cache");
    const auto run = Game("--level '+1' --frames 300 --no-analytics");
    ASSERT_EQ(run.status, 0) << run.output;
    size_t themeLines = 0;
    for (const std::string& line : run.Lines()) {
        themeLines += line.find("Stored theme") != std::string::npos ? 1 : 0;
        for (const char c : line) {
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t')
                << "a raw control byte in: " << line;
        }
    }
    EXPECT_EQ(themeLines, 1u) << run.output;
    EXPECT_NE(run.output.find("\"neon\\x1b[2J\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("data\\x1b[31m\\nred"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("cell \"\\x1b]0;x\""), std::string::npos) << run.output;
}

}  // namespace
}  // namespace sumcross
