// The `sumcross prefs` command, run as the built binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "../RunSumcross.h"
#include "../platform/StoreTestSupport.h"
#include "platform/store/PreferenceStore.h"

namespace {

using platform::PreferenceStore;
using storetest::ListDir;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;

// Fills preference stores through PreferenceStore, lets the command read them in a process of its
// own, and compares what it prints and its exit status. RunPrefs is the one way in: it builds a
// shell line and returns standard output and standard error apart, so a message cannot pass for an
// entry. Of the fixture's directories, data_ is the one passed as --data-dir, while scratch_ takes
// the substitute home and the captured error text. The tests expect status 0 even for an empty or
// missing store, 1 for a damaged one and 2 for bad arguments.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    // Runs the binary with `args` (already shell-safe) and an environment that points away from
    // the real home.
    CommandResult RunPrefs(const std::string& args) {
        const std::filesystem::path errFile = scratch_.Path() / "stderr";
        // XDG_DATA_HOME is unset because a value from the tester's environment could take the
        // place of the default under HOME.
        const std::string command = "env -u XDG_DATA_HOME HOME='" + scratch_.Path().string() +
                                    "/home' '" SUMCROSS_BINARY "' prefs " + args + " 2>'" +
                                    errFile.string() + "'";
        const testsupport::ProcessRun process = testsupport::RunShell(command);
        CommandResult run;
        run.out = process.output;
        run.exitCode = process.status;
        run.err = ReadFile(errFile);
        return run;
    }
    std::string DataDirArg() const { return "--data-dir '" + data_.Path().string() + "'"; }

    TempDir data_;
    TempDir scratch_;
};

TEST_F(PrefsCommandTest, PrintsEveryEntrySortedOneJsonObjectPerLine) {
    {
        auto store = PreferenceStore::Open(data_.Path());
        store->SetInt("level.+1.wins", 3);
        store->SetString("currentLevel", "÷3");
        store->SetString("level.÷3.save", R"({"equationStrings":["6/3=2"]})");
        store->SetInt("level.- 1.wins", -2);
        store->SetString("'; DROP TABLE prefs; --", "say \"hi\"\n");
        store->SetString("bad\xff", "x");
    }
    const CommandResult run = RunPrefs(DataDirArg());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Keys sort by bytes, not by order of writing: after "level." come + (0x2B), - (0x2D) and the
    // first byte of ÷ (0xC3). Integers print bare, while text that is itself JSON stays a quoted
    // string. The byte 0xFF is not valid UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(run.out,
              "{\"key\":\"'; DROP TABLE prefs; --\",\"value\":\"say \\\"hi\\\"\\n\"}\n"
              "{\"key\":\"bad\xEF\xBF\xBD\",\"value\":\"x\"}\n"
              "{\"key\":\"currentLevel\",\"value\":\"÷3\"}\n"
              "{\"key\":\"level.+1.wins\",\"value\":3}\n"
              "{\"key\":\"level.- 1.wins\",\"value\":-2}\n"
              "{\"key\":\"level.÷3.save\",\"value\":\"{\\\"equationStrings\\\":[\\\"6/3=2\\\"]}\"}"
              "\n");
}

TEST_F(PrefsCommandTest, MissingOrEmptyStorePrintsNothingAndCreatesNothing) {
    CommandResult run = RunPrefs(DataDirArg());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ListDir(data_.Path()).empty());

    // Two levels are missing; checking for the upper one shows that no parent was made either.
    const std::filesystem::path missing = data_.Path() / "not" / "there";
    run = RunPrefs("--data-dir '" + missing.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(data_.Path() / "not"));

    PreferenceStore::Open(data_.Path()).reset();
    run = RunPrefs(DataDirArg());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ListDir(data_.Path()), std::vector<std::string>{"prefs.sqlite3"})
        << "looking must leave no -wal or -shm behind";
}

// While the game runs (or after it was killed) the newest writes sit in the WAL.
TEST_F(PrefsCommandTest, SeesWritesOfAStoreThatIsStillOpen) {
    // Must stay open during the run: SQLite folds the WAL into the main file when the last
    // connection closes, and the test would then miss the case it is for.
    auto store = PreferenceStore::Open(data_.Path());
    store->SetString("currentLevel", "+ +1");
    const CommandResult run = RunPrefs(DataDirArg());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"key\":\"currentLevel\",\"value\":\"+ +1\"}\n");
}

TEST_F(PrefsCommandTest, DefaultsToTheDataDirectoryUnderHome) {
    auto store = PreferenceStore::Open(scratch_.Path() / "home" / ".local" / "share" / "sumcross");
    store->SetInt("level.+1.wins", 1);
    store.reset();
    const CommandResult run = RunPrefs("");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "{\"key\":\"level.+1.wins\",\"value\":1}\n");
}

TEST_F(PrefsCommandTest, DamagedStoreIsReportedAndLeftAsItIs) {
    // A block of # has no SQLite header, so it cannot be read as a database.
    const std::string garbage(4096, '#');
    WriteFile(data_.Path() / PreferenceStore::FILE_NAME, garbage);
    const CommandResult run = RunPrefs(DataDirArg());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(data_.Path() / PreferenceStore::FILE_NAME), garbage);
    EXPECT_EQ(ListDir(data_.Path()).size(), 1u);
}

TEST_F(PrefsCommandTest, BadArgumentsGiveUsage) {
    // The value is missing in three ways here: nothing follows the option, an empty word follows,
    // or nothing stands after the equals sign.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--data-dir", "--data-dir needs a value"},  {"--data-dir ''", "--data-dir needs a value"},
        {"--data-dir=", "--data-dir needs a value"}, {"--verbose", "unknown option \"--verbose\""},
        {"extra", "unexpected argument \"extra\""},
    };
    for (const auto& c : cases) {
        const CommandResult run = RunPrefs(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find("usage: sumcross prefs"), std::string::npos) << run.err;
    }
    // Both forms of a value.
    for (const std::string& args : {"'--data-dir=" + data_.Path().string() + "'", DataDirArg()}) {
        // The first form is quoted as a whole so that the shell passes option and path as one
        // argument.
        EXPECT_EQ(RunPrefs(args).exitCode, 0) << args;
    }
}

}  // namespace
