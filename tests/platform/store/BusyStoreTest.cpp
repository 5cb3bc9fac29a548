// The preference store while another process holds the database's lock, and the one counting
// rule that the database (an Increment in SQL) and the queue (a read of queued writes) share.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "../StoreTestSupport.h"
#include "platform/store/PendingWrites.h"
#include "platform/store/PreferenceStore.h"

namespace {

using platform::PendingWrites;
using platform::PreferenceStore;
using platform::PreferenceValue;
using platform::PreferenceWrite;

// Another connection that holds the write lock until released.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { Release(); }
    void Release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    // Runs `sql` on the holder's connection (inside its transaction).
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

private:
    sqlite3* db_ = nullptr;
};

class BusyStoreTest : public ::testing::Test {
protected:
    storetest::TempDir dir;
    storetest::LogCapture log;
    std::filesystem::path File() const { return dir.Path() / PreferenceStore::FILE_NAME; }
    std::filesystem::path Pending() const { return dir.Path() / PendingWrites::FILE_NAME; }
};

TEST_F(BusyStoreTest, BusyWritesWaitInOrderAreReadFirstAndLandWhenTheLockGoes) {
    auto store = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(store->SetInt("level.+1.wins", 2));
    ASSERT_TRUE(store->SetString("level.+1.save", "board"));
    LockHolder other(File());

    // Neither write waits for the lock: both are accepted and queued, in order.
    EXPECT_TRUE(store->SetString("currentLevel", "+2"));
    EXPECT_TRUE(store->Apply(
        {PreferenceWrite::Increment("level.+1.wins"), PreferenceWrite::Delete("level.+1.save")}));
    EXPECT_TRUE(store->Apply({PreferenceWrite::Increment("level.+1.wins")}));
    EXPECT_EQ(store->PendingWriteCount(), 3u);
    EXPECT_TRUE(std::filesystem::exists(Pending())) << "kept on disk while they wait";
    EXPECT_TRUE(store->Flush()) << "a queued write is no failure";

    // Reads see them first.
    EXPECT_EQ(store->GetString("currentLevel"), "+2");
    EXPECT_EQ(store->GetInt("level.+1.wins"), 4);
    EXPECT_FALSE(store->HasKey("level.+1.save"));

    EXPECT_FALSE(store->RetryPendingWrites()) << "still locked";
    other.Release();
    EXPECT_TRUE(store->RetryPendingWrites());
    EXPECT_EQ(store->PendingWriteCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Pending()));
    store.reset();

    auto again = PreferenceStore::OpenReadOnly(File());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetString("currentLevel"), "+2");
    EXPECT_EQ(again->GetInt("level.+1.wins"), 4);
    EXPECT_FALSE(again->HasKey("level.+1.save"));
}

TEST_F(BusyStoreTest, WritesStillLockedAtTheEndLandAtTheNextOpenAndOnlyOnce) {
    auto store = PreferenceStore::Open(dir.Path());
    ASSERT_TRUE(store->SetInt("level.+1.wins", 1));
    {
        LockHolder other(File());
        store->Apply({PreferenceWrite::Increment("level.+1.wins")});
        EXPECT_FALSE(store->FinishPendingWrites(0.05));
        store.reset();  // what a SIGKILL or a held lock at exit leaves
        EXPECT_TRUE(std::filesystem::exists(Pending()));
    }
    const std::string left = storetest::ReadFile(Pending());
    auto next = PreferenceStore::Open(dir.Path());
    EXPECT_EQ(next->GetInt("level.+1.wins"), 2);
    EXPECT_FALSE(std::filesystem::exists(Pending()));
    next.reset();

    // The same file once more, as if a kill came between the landing and the file's removal
    // while its id was still recorded: the batch does not count again.
    {
        LockHolder other(File());
        other.Exec("INSERT INTO landed_writes (id) VALUES ('" +
                   PendingWrites::FromLine(left.substr(0, left.find('\n')))->id + "');");
        other.Exec("COMMIT;");
    }
    storetest::WriteFile(Pending(), left);
    EXPECT_EQ(PreferenceStore::Open(dir.Path())->GetInt("level.+1.wins"), 2);
}

TEST_F(BusyStoreTest, TheDatabaseAndTheQueueCountAWinAlike) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        const char* stored;  // SQL literal planted as the value; nullptr: absent
        std::int32_t after;
    };
    for (const Case& c :
         {Case{"absent", nullptr, 1}, Case{"zero", "0", 1}, Case{"41", "41", 42},
          Case{"negative", "-5", 1}, Case{"below the largest", "2147483646", MAX},
          Case{"the largest", "2147483647", MAX}, Case{"beyond 32 bits", "5000000000", 1},
          Case{"a text", "'7'", 1}, Case{"a real", "2.5", 1}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        PreferenceStore::Open(dir.Path()).reset();
        if (c.stored != nullptr) {
            LockHolder planter(File());
            planter.Exec(std::string("INSERT INTO prefs (key, value) VALUES ('w', ") + c.stored +
                         ");");
            planter.Exec("COMMIT;");
        }
        auto store = PreferenceStore::Open(dir.Path());
        // The rule as the queue applies it, from what a read gives...
        const std::optional<PreferenceValue> before = store->Get("w");
        EXPECT_EQ(platform::CountAfterIncrement(before), c.after);
        // ...over queued writes...
        {
            LockHolder other(File());
            store->Apply({PreferenceWrite::Increment("w")});
            EXPECT_EQ(store->GetInt("w"), c.after) << "read through the queue";
            other.Release();
            store->RetryPendingWrites();
        }
        // ...and as the database applies it.
        EXPECT_EQ(store->GetInt("w"), c.after) << "landed in SQL";
    }
}

TEST(PendingWritesFile, EveryKindOfWriteReadsBackAsWritten) {
    const PendingWrites::Batch batch{
        "id-1",
        {PreferenceWrite::Set("a key with \"quotes\" and \xc3\xb7", std::int32_t{-3}),
         PreferenceWrite::Set("text", std::string("{\"equationStrings\":[\"2+7=9\"]}")),
         PreferenceWrite::Delete("level.+1.save"), PreferenceWrite::Increment("level.+1.wins")}};
    const auto read = PendingWrites::FromLine(PendingWrites::ToLine(batch));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, batch.id);
    EXPECT_EQ(read->writes, batch.writes);
    for (const char* bad : {"", "[]", R"({"id":"x"})", R"({"id":"x","writes":[{"set":"k"}]})",
                            R"({"id":"x","writes":[{"set":"k","int":3000000000}]})",
                            R"({"id":"x","writes":[{"rename":"k"}]})"}) {
        EXPECT_FALSE(PendingWrites::FromLine(bad)) << bad;
    }
}

}  // namespace
