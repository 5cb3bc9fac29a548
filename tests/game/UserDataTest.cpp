// The player's progress in a real store.
#include "game/UserData.h"

#include "../platform/EngineTestSupport.h"
#include "ProgressFixture.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/SavedBoard.h"
#include "platform/store/PlayerPrefs.h"

using namespace sumcross;

namespace {
class UserDataTest : public testsupport::ProgressFixture {};
}  // namespace

TEST_F(UserDataTest, FreshInstallStartsAtTheFirstLevelWithNothingStored) {
    EXPECT_EQ(UserData::GetCurrentLevel(), "+1");
    for (const auto& level : LevelsData::GetAllLevels()) {
        EXPECT_EQ(UserData::GetLevelWins(level->levelId), 0) << level->levelId;
        EXPECT_FALSE(UserData::GetGameSave(level->levelId).has_value()) << level->levelId;
    }
}

TEST_F(UserDataTest, SetterWritesGoToTheStoredCurrentLevelAndSurviveReopening) {
    UserData::SetCurrentLevel("÷3");
    UserData::SetLevelWins(2);
    UserData::SetGameSave(GameSave{std::vector<std::string>{"8/2=4"}});
    UserData::SetCurrentLevel("+ +1");
    UserData::SetLevelWins(5);
    Reopen();
    EXPECT_EQ(UserData::GetCurrentLevel(), "+ +1");
    EXPECT_EQ(UserData::GetLevelWins("÷3"), 2);
    EXPECT_EQ(UserData::GetLevelWins(), 5);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("level.÷3.wins"), 2);
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.÷3.save"),
              R"({"equationStrings":["8/2=4"]})");
    EXPECT_FALSE(UserData::GetGameSave().has_value());
}

TEST_F(UserDataTest, SaveIsStoredAsCompactJsonAndReadBackInOrder) {
    UserData::SetGameSave(GameSave{std::vector<std::string>{"2+7=9", "4+2=6"}});
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.+1.save"),
              R"({"equationStrings":["2+7=9","4+2=6"]})");
    const auto save = UserData::GetGameSave("+1");
    ASSERT_TRUE(save && save->equationStrings);
    EXPECT_EQ(*save->equationStrings, (std::vector<std::string>{"2+7=9", "4+2=6"}));

    UserData::SetGameSave(std::nullopt);
    EXPECT_FALSE(UserData::GetGameSave("+1").has_value());
    UserData::SetGameSave(std::nullopt);  // deleting twice is harmless
}

TEST_F(UserDataTest, UnreadableSaveTextIsKeptButComesBackWithoutAnArray) {
    testsupport::LogCapture log;
    platform::PlayerPrefs::SetString("level.+1.save", "{not json");
    const auto save = UserData::GetGameSave("+1");
    ASSERT_TRUE(save.has_value());
    EXPECT_FALSE(save->equationStrings.has_value());
    EXPECT_TRUE(log.ContainsSubstring("+1"));
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.+1.save"), "{not json");
}

namespace {

struct SaveCase {
    const char* levelId;
    const char* storedText;
    bool usable;
};

class SavedBoardTest : public testsupport::ProgressFixture,
                       public ::testing::WithParamInterface<SaveCase> {};

}  // namespace

TEST_P(SavedBoardTest, OnlyABoardThatFitsTheLevelIsUsed) {
    const SaveCase& c = GetParam();
    UserData::SetCurrentLevel(c.levelId);
    platform::PlayerPrefs::SetString(UserData::SaveKey(c.levelId), c.storedText);
    testsupport::LogCapture log;
    const auto strings = SavedBoard::Load(*LevelsData::GetLevelById(c.levelId));
    EXPECT_EQ(strings.has_value(), c.usable) << c.storedText;
    if (!c.usable && std::string(c.storedText) != "{}") {
        EXPECT_TRUE(log.ContainsSubstring(c.levelId)) << "the warning names the level";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SavedBoardTest,
    ::testing::Values(SaveCase{"+1", R"({"equationStrings":["2+3=5"]})", true},
                      SaveCase{"-|-", R"({"equationStrings":["1+2=3","1+2=3"]})", true},
                      SaveCase{"+ +1", R"({"equationStrings":["2+3=5"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2+3=5","1+1=2"]})", false},
                      SaveCase{"+1", R"({"equationStrings":[]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2+x=5"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2+3=5=5"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2+3"]})", false},
                      SaveCase{"+1", R"({"equationStrings":[""]})", false},
                      SaveCase{"+1", R"({"equationStrings":[5]})", false},
                      SaveCase{"-|-", R"({"equationStrings":["1+2=3","4+3=7"]})", false},
                      SaveCase{"+1", "garbage", false}, SaveCase{"+1", "{}", false}));
