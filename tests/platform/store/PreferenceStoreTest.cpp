/*
 * Checks a key-value store kept in an SQLite file, mostly by writing through one connection,
 * closing it and reading through a new one. The fixture gives a test its own directory and log
 * capture, and the tests judge the store by returned values, directory listings, raw file bytes
 * and log lines. Damage is made by rewriting the file while no store has it open, because opening
 * is the step that detects it and moves the file aside. The last tests kill a writing child
 * process and run a warm-up in a redirected temporary directory.
 */
#include "platform/store/PreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "../StoreTestSupport.h"

namespace {

using platform::LogLevel;
using platform::PreferenceEntry;
using platform::PreferenceStore;
using storetest::ListDir;
using storetest::LogCapture;
using storetest::ReadFile;
using storetest::TempDir;
using storetest::WriteFile;
using ::testing::ElementsAre;

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir_.Path() / PreferenceStore::FILE_NAME; }
    std::unique_ptr<PreferenceStore> OpenStore() { return PreferenceStore::Open(dir_.Path()); }
    // The moved-aside copies of the database itself (not its companions).
    std::vector<std::string> CorruptCopies() const {
        std::vector<std::string> copies;
        // The optional last group allows a numeric suffix after the time stamp. regex_match must
        // cover the whole name, so a companion ending in "-wal" does not count as a copy.
        const std::regex name(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
        for (const std::string& entry : ListDir(dir_.Path())) {
            if (std::regex_match(entry, name)) {
                copies.push_back(entry);
            }
        }
        return copies;
    }

    // Stores are locals of the test bodies, so they are closed before this directory goes away.
    TempDir dir_;
    LogCapture logs_;
};

TEST_F(PreferenceStoreTest, ValuesOfBothTypesSurviveReopening) {
    {
        auto store = OpenStore();
        // A store that fell back to memory would accept the writes below and lose them on
        // reopening, so the test stops here in that case.
        ASSERT_FALSE(store->IsInMemory());
        EXPECT_TRUE(store->SetInt("zero", 0));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<std::int32_t>::max()));
        EXPECT_TRUE(store->SetString("currentLevel", "+1"));
        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->SetInt("overwritten", 1));
        EXPECT_TRUE(store->SetInt("overwritten", 2));
        EXPECT_TRUE(store->Flush());
    }
    auto store = OpenStore();
    // The default 9 differs from the stored 0; with the default 0 a lost value would look like a
    // kept one.
    EXPECT_EQ(store->GetInt("zero", 9), 0);
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store->GetString("currentLevel"), "+1");
    // An empty text is a stored value, not an absent key.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetInt("overwritten"), 2);
    EXPECT_TRUE(logs_.At(LogLevel::Error).empty());
    EXPECT_THAT(ListDir(dir_.Path()), ::testing::Contains("prefs.sqlite3"));
    EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefaultsSilently) {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("level.+1.wins"), 0);
    EXPECT_EQ(store->GetInt("level.+1.wins", 42), 42);
    EXPECT_EQ(store->GetString("level.+1.save"), "");
    EXPECT_EQ(store->GetString("currentLevel", "+1"), "+1");
    EXPECT_FALSE(store->HasKey("currentLevel"));
    // Get tells an absent key from a stored value without a default: it gives nullopt.
    EXPECT_EQ(store->Get("currentLevel"), std::nullopt);
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_TRUE(logs_.At(LogLevel::Warning).empty());
    EXPECT_TRUE(logs_.At(LogLevel::Error).empty());
}

TEST_F(PreferenceStoreTest, ValueKeepsItsTypeAndTheOtherGetterGivesTheDefault) {
    auto store = OpenStore();
    store->SetInt("wins", 3);
    store->SetString("text", "3");
    EXPECT_EQ(store->GetString("wins", "none"), "none");
    EXPECT_EQ(store->GetInt("text", -1), -1);
    // A read with the wrong getter is not an error: it returns the default and logs a warning that
    // names the key and the type actually stored.
    EXPECT_TRUE(logs_.Has(LogLevel::Warning, {"\"wins\"", "integer"}));
    EXPECT_TRUE(logs_.Has(LogLevel::Warning, {"\"text\"", "text"}));
    // This comparison covers the held type as well as the value, so the integer 3 and the text "3"
    // stay distinct.
    EXPECT_EQ(store->Get("wins"), platform::PreferenceValue(3));
    EXPECT_EQ(store->Get("text"), platform::PreferenceValue(std::string("3")));

    // Writing the other type replaces the value and its type.
    store->SetString("wins", "three");
    EXPECT_EQ(store->GetString("wins"), "three");
    EXPECT_EQ(store->GetInt("wins", 7), 7);
}

TEST_F(PreferenceStoreTest, DeleteRemovesAKeyAndAnAbsentKeyIsHarmless) {
    {
        auto store = OpenStore();
        store->SetString("level.+1.save", "{}");
        store->SetInt("level.+1.wins", 1);
        EXPECT_TRUE(store->DeleteKey("level.+1.save"));
        // Deleting the same key twice still reports success: the result says that the statement
        // worked, not that a row was there.
        EXPECT_TRUE(store->DeleteKey("level.+1.save"));
        EXPECT_TRUE(store->DeleteKey("never.there"));
        EXPECT_TRUE(store->Flush());
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("level.+1.save"));
    EXPECT_EQ(store->GetString("level.+1.save", "gone"), "gone");
    EXPECT_EQ(store->GetInt("level.+1.wins"), 1);
    EXPECT_TRUE(logs_.At(LogLevel::Error).empty());
}

// Level ids go into keys unchanged; no key text may change what the SQL does.
TEST_F(PreferenceStoreTest, KeysOfAnyTextAreStoredReadAndListedExactly) {
    // The key with a NUL byte is built with an explicit length of 10 (3 + 1 + 6 bytes); without it
    // the string would end at the NUL. The empty key and the key of three blanks are ordinary
    // distinct keys too.
    const std::vector<std::string> keys = {
        "level.+ +1.wins",
        "level.÷3.save",
        "level.×2.wins",
        "level.- 10.wins",
        "it's",
        "\"double\"",
        "'; DROP TABLE prefs; --",
        "\"); DELETE FROM prefs; --",
        "a%b_c*?1:name@x$y",
        "back\\slash",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        "",
        "   ",
    };
    {
        auto store = OpenStore();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Every key is used twice, as it stands for an integer and with ".s" added for a text
            // that repeats the key. Key binding and value binding thus both meet the awkward
            // characters, and the 14 keys give 28 rows.
            ASSERT_TRUE(store->SetInt(keys[i], static_cast<std::int32_t>(i))) << keys[i];
            ASSERT_TRUE(store->SetString(keys[i] + ".s", keys[i])) << keys[i];
        }
    }
    auto store = OpenStore();
    std::vector<PreferenceEntry> expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<std::int32_t>(i)) << keys[i];
        EXPECT_EQ(store->GetString(keys[i] + ".s"), keys[i]);
        expected.push_back({keys[i], static_cast<std::int32_t>(i)});
        expected.push_back({keys[i] + ".s", keys[i]});
    }
    // std::string compares chars as unsigned bytes, so this sort gives the byte order that Entries
    // must return, including for the non-ASCII keys.
    std::sort(expected.begin(), expected.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.key < b.key; });
    EXPECT_EQ(store->Entries(), expected);
    EXPECT_TRUE(logs_.At(LogLevel::Error).empty());
}

TEST_F(PreferenceStoreTest, EntriesAreSortedByKeyBytes) {
    auto store = OpenStore();
    store->SetInt("level.÷3.wins", 1);
    store->SetInt("level.+1.wins", 2);
    store->SetString("currentLevel", "÷3");
    store->SetInt("level.×2.wins", 3);
    std::vector<std::string> listed;
    for (const PreferenceEntry& entry : store->Entries()) {
        listed.push_back(entry.key);
    }
    // "×" is U+00D7 and "÷" U+00F7, both after every ASCII character.
    EXPECT_THAT(listed,
                ElementsAre("currentLevel", "level.+1.wins", "level.×2.wins", "level.÷3.wins"));
}

// Files that are not a usable database, and how each is made from a healthy store's bytes.
struct DamageCase {
    // The name becomes part of the test's name. The damage function takes the healthy file's bytes
    // and returns what is to be written in their place; as it is a plain function pointer, the
    // lambdas given for it cannot capture anything.
    const char* name;
    std::string (*damage)(const std::string& healthy);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceStoreDamageTest : public PreferenceStoreTest,
                                  public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferenceStoreDamageTest, DamagedFileIsMovedAsideAndPlayStartsFresh) {
    {
        // The inner scope closes the store before its file is read. When the last connection
        // closes, SQLite moves the content of a write-ahead log into the main file, so the bytes
        // read below are complete.
        auto store = OpenStore();
        // Enough rows for several pages, so a cut loses part of the tree.
        for (int i = 0; i < 400; ++i) {
            // The texts alone take 400 × 60 = 24000 bytes, far more than one page of 4096.
            store->SetString("level." + std::to_string(i) + ".save", std::string(60, 'x'));
        }
    }
    const std::string damaged = GetParam().damage(ReadFile(File()));
    WriteFile(File(), damaged);
    // A WAL left by a killed run holds the newest writes: it must move with its database.
    const std::string wal = "leftover write-ahead log bytes";
    // The += operator appends to the file name without a separator, which gives the name SQLite
    // looks for beside the database; /= would make a path below it.
    WriteFile(std::filesystem::path(File()) += "-wal", wal);

    auto store = OpenStore();
    ASSERT_FALSE(store->IsInMemory());
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->GetInt("level.0.wins", -1), -1);

    const std::vector<std::string> copies = CorruptCopies();
    // Exactly one copy is required before copies[0] is used; on failure the message lists the
    // directory.
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(ListDir(dir_.Path()));
    const std::filesystem::path moved = dir_.Path() / copies[0];
    EXPECT_EQ(ReadFile(moved), damaged) << "the moved copy must hold the original bytes";
    // The log is expected under the moved database's new name plus "-wal", so the two still belong
    // together by name.
    EXPECT_EQ(ReadFile(std::filesystem::path(moved) += "-wal"), wal);
    EXPECT_TRUE(logs_.Has(LogLevel::Error, {File().string(), moved.string()}))
        << ::testing::PrintToString(logs_.At(LogLevel::Error));

    // The fresh store in its place works and lasts.
    EXPECT_TRUE(store->SetInt("level.+1.wins", 1));
    // The new store is closed first, so the next line reads what reached the file.
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("level.+1.wins"), 1);
    // Reopening the healthy replacement must not move it aside, so the number of copies stays at
    // one.
    EXPECT_EQ(CorruptCopies().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceStoreDamageTest,
    ::testing::Values(DamageCase{"Garbage",
                                 [](const std::string&) {
                                     std::string text;
                                     // 200 repeats of 24 characters give 4800 bytes, more than a
                                     // page, but without the signature that begins an SQLite file.
                                     for (int i = 0; i < 200; ++i) {
                                         text += "this is not a database; ";
                                     }
                                     return text;
                                 }},
                      DamageCase{"TruncatedToHalf",
                                 [](const std::string& healthy) {
                                     // The header at the front stays intact, while pages that the
                                     // tree refers to are missing.
                                     return healthy.substr(0, healthy.size() / 2);
                                 }},
                      DamageCase{"TruncatedInsideHeader",
                                 [](const std::string& healthy) { return healthy.substr(0, 60); }},
                      DamageCase{"TreePageOverwritten",
                                 [](const std::string& healthy) {
                                     // Page 1 with the file header stays as it was, so a check of
                                     // the header alone would not notice this damage.
                                     std::string bytes = healthy;
                                     // Page 2 (bytes 4096..) holds part of the table's tree.
                                     std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 200,
                                               '\x5a');
                                     return bytes;
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    WriteFile(File(), std::string(5000, 'a'));
    // Opening moves the bad file aside and puts a fresh database in its place; reset closes that
    // one, so the file can be overwritten again.
    OpenStore().reset();
    WriteFile(File(), std::string(5000, 'b'));
    OpenStore().reset();
    const std::vector<std::string> copies = CorruptCopies();
    // Both moves can fall into the same second and get the same time stamp, so a name built from
    // the time alone could replace the first copy. The contents are compared in no particular
    // order, as the test does not rely on which name sorts first.
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents;
    for (const std::string& copy : copies) {
        contents.push_back(ReadFile(dir_.Path() / copy));
    }
    EXPECT_THAT(contents,
                ::testing::UnorderedElementsAre(std::string(5000, 'a'), std::string(5000, 'b')));
}

TEST_F(PreferenceStoreTest, UnwritableDataDirectoryKeepsProgressInMemory) {
    // Permissions do not stop root, so make creation impossible: a directory under a file.
    WriteFile(dir_.Path() / "file", "x");
    const std::filesystem::path dataDir = dir_.Path() / "file" / "sub";

    auto store = PreferenceStore::Open(dataDir);
    // Open hands back a usable store even when the directory cannot be made; callers learn of the
    // fallback from IsInMemory and the log.
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(logs_.Has(LogLevel::Error, {dataDir.string()}))
        << ::testing::PrintToString(logs_.At(LogLevel::Error));
    EXPECT_TRUE(logs_.Has(LogLevel::Warning, {"memory"}));

    EXPECT_TRUE(store->SetInt("level.+1.wins", 2));
    EXPECT_TRUE(store->SetString("currentLevel", "+1"));
    // Flush reports success in memory too, so a caller does not see a failure at every save.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("level.+1.wins"), 2);
    EXPECT_EQ(store->GetString("currentLevel"), "+1");
    // The failed attempt must leave nothing beside the file that blocks the path.
    EXPECT_EQ(ListDir(dir_.Path()), std::vector<std::string>{"file"});
}

TEST_F(PreferenceStoreTest, MissingDataDirectoryIsCreatedWithParents) {
    const std::filesystem::path dataDir = dir_.Path() / "a" / "b" / "sumcross";
    auto store = PreferenceStore::Open(dataDir);
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->FilePath(), dataDir / "prefs.sqlite3");
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "prefs.sqlite3"));
}

TEST_F(PreferenceStoreTest, ReadOnlyOpenNeverCreatesChangesOrMovesAnything) {
    // Unlike Open, OpenReadOnly has no fallback: a missing file gives a failed result with a
    // message in error().
    const auto missing = PreferenceStore::OpenReadOnly(File());
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    EXPECT_TRUE(ListDir(dir_.Path()).empty());

    // The temporary store is destroyed at the end of this statement, so the writer is closed
    // before the reader opens.
    OpenStore()->SetInt("level.+1.wins", 4);
    auto opened = PreferenceStore::OpenReadOnly(File());
    ASSERT_TRUE(opened) << opened.error();
    // Take hands the store over to reader, which from here on decides when the connection closes.
    std::unique_ptr<PreferenceStore> reader = opened.Take();
    EXPECT_TRUE(reader->IsReadOnly());
    EXPECT_EQ(reader->GetInt("level.+1.wins"), 4);
    EXPECT_FALSE(reader->SetInt("level.+1.wins", 5));
    EXPECT_FALSE(reader->DeleteKey("level.+1.wins"));
    EXPECT_FALSE(reader->Flush());
    EXPECT_EQ(reader->GetInt("level.+1.wins"), 4);
    // The connection is closed before the file is overwritten beneath it.
    reader.reset();

    const std::string garbage(3000, 'g');
    WriteFile(File(), garbage);
    const auto damaged = PreferenceStore::OpenReadOnly(File());
    EXPECT_FALSE(damaged);
    EXPECT_THAT(damaged.error(), ::testing::HasSubstr("damaged"));
    // The damaged file keeps its bytes and its place; moving it aside is left to the writable
    // Open.
    EXPECT_EQ(ReadFile(File()), garbage);
    EXPECT_TRUE(CorruptCopies().empty());
}

// The browser build copies the data directory to the browser's storage from this callback:
// it must follow every committed write, with the value already readable, and no failed one.
TEST_F(PreferenceStoreTest, AfterWriteFollowsEveryCommittedWriteAndNoFailedOne) {
    auto store = OpenStore();
    std::vector<std::int32_t> seen;  // the stored wins at each call
    // The callback reads back through the same store. Had it run before the write took effect, the
    // first entry would be the default -1 instead of 1.
    store->SetAfterWrite([&] { seen.push_back(store->GetInt("level.+1.wins", -1)); });
    store->SetInt("level.+1.wins", 1);
    store->SetString("currentLevel", "+2");
    store->DeleteKey("level.+1.wins");
    store->DeleteKey("level.+1.wins");  // absent: no error, still a committed statement
    // The four calls see 1 after the first write, 1 after the write to another key, then -1 after
    // each of the two deletes.
    EXPECT_THAT(seen, ElementsAre(1, 1, -1, -1));
    // A null callback switches the notice off: the next write succeeds and the count stays at
    // four.
    store->SetAfterWrite(nullptr);
    store->SetInt("level.+1.wins", 2);
    EXPECT_EQ(seen.size(), 4u);
    store.reset();

    auto opened = PreferenceStore::OpenReadOnly(File());
    ASSERT_TRUE(opened) << opened.error();
    const std::unique_ptr<PreferenceStore> reader = opened.Take();
    int calls = 0;
    reader->SetAfterWrite([&] { ++calls; });
    EXPECT_FALSE(reader->SetInt("level.+1.wins", 3));
    EXPECT_FALSE(reader->DeleteKey("currentLevel"));
    EXPECT_EQ(calls, 0);
}

TEST_F(PreferenceStoreTest, StoresAreIndependentObjects) {
    auto memoryA = PreferenceStore::OpenInMemory();
    auto memoryB = PreferenceStore::OpenInMemory();
    memoryA->SetInt("k", 1);
    EXPECT_TRUE(memoryA->IsInMemory());
    // Each in-memory store has its own data, so the key set in one is unknown to the other.
    EXPECT_FALSE(memoryB->HasKey("k"));

    // Two connections to one file see each other's committed writes.
    auto fileA = OpenStore();
    auto fileB = OpenStore();
    // No Flush comes between this write and the read through fileB: a write is committed by the
    // time its call returns.
    fileA->SetString("currentLevel", "÷3");
    EXPECT_EQ(fileB->GetString("currentLevel"), "÷3");
}

// A child writes and flushes, telling the parent after every flush; the parent kills it with
// SIGKILL right after one such message. Every value whose flush was reported must be there.
TEST_F(PreferenceStoreTest, EveryFlushedValueSurvivesSigkill) {
    // The number of reports the parent waits for in each round: one kill right after the first
    // flush, one a little later and one after many.
    const int killAfter[] = {1, 9, 60};
    // Carries the win count over from round to round; the child gets it with the memory copied by
    // fork. If round 0 ends with 3 wins, round 1 writes 4 for i = 0.
    std::int32_t previousRounds = 0;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child opens its own connection after the fork, since an SQLite connection must
            // not be carried into a child process. The parent holds none here: its store from the
            // previous round ended with the loop body.
            auto store = PreferenceStore::Open(dir_.Path());
            // The child leaves through _exit, which skips the exit handlers and static destructors
            // it inherited from the parent and never returns into the test runner.
            if (store->IsInMemory()) {
                ::_exit(3);
            }
            const std::string prefix = "round" + std::to_string(round) + ".";
            // The loop has no end condition; it runs until the kill arrives or a step fails.
            for (std::int32_t i = 0;; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                store->SetString("last", prefix + std::to_string(i));
                store->SetInt("level.÷3.wins", previousRounds + i + 1);
                if (!store->Flush()) {
                    ::_exit(4);
                }
                // The number is sent after Flush has returned true, so a report proves that the
                // three writes of step i are stored. Four bytes are far below the pipe's atomic
                // limit and arrive whole.
                if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    ::_exit(5);
                }
            }
        }
        ::close(fds[1]);
        std::int32_t acknowledged = -1;
        for (int n = 0; n < killAfter[round]; ++n) {
            std::int32_t i = -1;
            // The parent has closed its own write end, so if the child dies, read returns 0 and
            // the check fails instead of waiting forever.
            ASSERT_EQ(::read(fds[0], &i, sizeof i), static_cast<ssize_t>(sizeof i))
                << "the child stopped early";
            // Reports count up from 0, so this ends as 0, 8 or 59 in the three rounds.
            acknowledged = i;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone, and its file locks with it, before the store
        // is opened again.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        auto store = OpenStore();
        ASSERT_FALSE(store->IsInMemory());
        const std::string prefix = "round" + std::to_string(round) + ".";
        for (std::int32_t i = 0; i <= acknowledged; ++i) {
            EXPECT_EQ(store->GetInt(prefix + std::to_string(i), -1), i) << prefix << i;
        }
        // The child may have got further than it could report, never less far.
        const std::int32_t wins = store->GetInt("level.÷3.wins");
        // With 3 earlier wins and a last report of 8, at least 3 + 8 + 1 = 12 wins must be stored.
        EXPECT_GE(wins, previousRounds + acknowledged + 1);
        const std::string last = store->GetString("last");
        // rfind with position 0 can match at the very start only, so this tests whether the text
        // begins with this round's prefix.
        ASSERT_EQ(last.rfind(prefix, 0), 0u) << last;
        EXPECT_GE(std::stoi(last.substr(prefix.size())), acknowledged);
        // The stored count is carried on, not the reported one, because the child may have written
        // steps that it had no time to report.
        previousRounds = wins;
        // A killed writer leaves a database that SQLite can recover, so it must not be treated as
        // damaged.
        EXPECT_TRUE(CorruptCopies().empty());
    }
}

}  // namespace

// The warm-up's throwaway database goes with it, whether it ran to its end or not, and the
// real store is none the wiser.
TEST_F(PreferenceStoreTest, AWarmUpLeavesNothingBehind) {
    TempDir temp;
    const char* old = std::getenv("TMPDIR");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards old is
    // used just to tell whether the variable was set.
    const std::string before = old != nullptr ? old : "";
    setenv("TMPDIR", temp.Path().c_str(), 1);
    // A limit of 2 drops the warm-up after two steps; 1000 leaves it room to finish and still
    // bounds the loop.
    for (const int stopAfter : {2, 1000}) {
        SCOPED_TRACE(stopAfter);
        {
            PreferenceStore::WarmUp warmUp;
            int calls = 0;
            while (calls < stopAfter && warmUp.Next()) {
                ++calls;
            }
            EXPECT_GT(calls, 1);
        }
        // The inner scope has destroyed the warm-up by now, so its cleanup is done. ElementsAre
        // without arguments matches an empty list.
        EXPECT_THAT(ListDir(temp.Path()), ElementsAre());
    }
    // A variable that was not set is removed again, as an empty value is not the same as none.
    old != nullptr ? setenv("TMPDIR", before.c_str(), 1) : unsetenv("TMPDIR");
    auto store = OpenStore();
    ASSERT_FALSE(store->IsInMemory());
    EXPECT_TRUE(store->SetInt("level.+1.wins", 1));
    EXPECT_EQ(OpenStore()->GetInt("level.+1.wins"), 1);
}
