/*
 * Tests the static PlayerPrefs calls, which share one process-wide store. Each test opens,
 * replaces or closes that store itself and reads the outcome from return values and captured log
 * lines.
 */
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "../StoreTestSupport.h"
#include "platform/store/PreferenceStore.h"

namespace {

using platform::LogLevel;
using platform::PlayerPrefs;
using storetest::LogCapture;
using storetest::TempDir;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The store is static and outlives the test object, so it is closed here. This body runs
    // before dir_ and logs_ are destroyed, while the directory still exists.
    ~PlayerPrefsTest() override { PlayerPrefs::Close(); }

    TempDir dir_;
    LogCapture logs_;
};

TEST_F(PlayerPrefsTest, CallsBeforeOpenGiveDefaultsAndSayWhatToDo) {
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("level.+1.wins", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("currentLevel", "+1"), "+1");
    EXPECT_FALSE(PlayerPrefs::HasKey("currentLevel"));
    EXPECT_FALSE(PlayerPrefs::SetInt("level.+1.wins", 1));
    EXPECT_FALSE(PlayerPrefs::SetString("currentLevel", "+1"));
    EXPECT_FALSE(PlayerPrefs::DeleteKey("currentLevel"));
    EXPECT_FALSE(PlayerPrefs::Flush());
    // Two reads, HasKey, two writes, DeleteKey and Flush make seven errors; Close and IsOpen add
    // none.
    EXPECT_EQ(logs_.At(LogLevel::Error).size(), 7u);
    EXPECT_TRUE(logs_.Has(LogLevel::Error, {"SetInt", "level.+1.wins", "PlayerPrefs::Open"}));
}

TEST_F(PlayerPrefsTest, OpenedStoreKeepsValuesAcrossReopening) {
    PlayerPrefs::Open(dir_.Path());
    ASSERT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::Store()->IsInMemory());
    EXPECT_TRUE(PlayerPrefs::SetString("currentLevel", "÷3"));
    EXPECT_TRUE(PlayerPrefs::SetInt("level.÷3.wins", 2));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("level.÷3.save"));
    EXPECT_TRUE(PlayerPrefs::Flush());

    // Opening again without Close must replace the current store, so the values below come from
    // the file.
    PlayerPrefs::Open(dir_.Path());
    EXPECT_EQ(PlayerPrefs::GetString("currentLevel"), "÷3");
    EXPECT_EQ(PlayerPrefs::GetInt("level.÷3.wins"), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("level.÷3.wins"));
    EXPECT_TRUE(logs_.At(LogLevel::Error).empty());

    PlayerPrefs::Close();
    // After Close the reads fall back to the default, here 0, although the file still holds 2.
    EXPECT_EQ(PlayerPrefs::GetInt("level.÷3.wins"), 0);
}

TEST_F(PlayerPrefsTest, InMemoryStoreStartsEmptyEachTime) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("k", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);
    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_TRUE(PlayerPrefs::Store()->IsInMemory());
}

}  // namespace
