// The player's progress in a real store.
#include "game/UserData.h"

#include <limits>

#include "../platform/EngineTestSupport.h"
#include "ProgressFixture.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/MathGenerator.h"
#include "game/SavedBoard.h"
#include "platform/store/PlayerPrefs.h"

using namespace sumcross;

namespace {
// Each test gets its own fixture object and so its own store directory: nothing one test writes
// can reach another, and their order does not matter.
class UserDataTest : public testsupport::ProgressFixture {};
}  // namespace

TEST_F(UserDataTest, FreshInstallStartsAtTheFirstLevelWithNothingStored) {
    // No key has been written, so "+1" is the default for a missing value. The setters use the
    // same default, which is why later tests can write to "+1" without choosing a level first.
    EXPECT_EQ(UserData::GetCurrentLevel(), "+1");
    for (const auto& level : LevelsData::GetAllLevels()) {
        EXPECT_EQ(UserData::GetLevelWins(level->levelId), 0) << level->levelId;
        EXPECT_FALSE(UserData::GetGameSave(level->levelId).has_value()) << level->levelId;
    }
}

TEST_F(UserDataTest, SetterWritesGoToTheStoredCurrentLevelAndSurviveReopening) {
    UserData::SetCurrentLevel("÷3");
    // The setters take no level id: they write to whichever level is stored as current, so
    // SetCurrentLevel has to come first. Here the 2 and the board go to "÷3", and the 5 below goes
    // to "+ +1".
    UserData::SetLevelWins(2);
    UserData::SetGameSave(GameSave{std::vector<std::string>{"8/2=4"}});
    UserData::SetCurrentLevel("+ +1");
    UserData::SetLevelWins(5);
    // Closing and reopening the same directory makes the reads below come from what was saved, not
    // from values held by the store that was open.
    Reopen();
    EXPECT_EQ(UserData::GetCurrentLevel(), "+ +1");
    EXPECT_EQ(UserData::GetLevelWins("÷3"), 2);
    EXPECT_EQ(UserData::GetLevelWins(), 5);
    // The raw keys are checked as well as the getters: players' saved progress lives under these
    // names, so a changed key would lose it even if setter and getter still agreed.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("level.÷3.wins"), 2);
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.÷3.save"),
              R"({"equationStrings":["8/2=4"]})");
    // Without an argument the getter reads the current level, now "+ +1"; the board saved under
    // "÷3" must not show through.
    EXPECT_FALSE(UserData::GetGameSave().has_value());
}

TEST_F(UserDataTest, SaveIsStoredAsCompactJsonAndReadBackInOrder) {
    UserData::SetGameSave(GameSave{std::vector<std::string>{"2+7=9", "4+2=6"}});
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.+1.save"),
              R"({"equationStrings":["2+7=9","4+2=6"]})");
    const auto save = UserData::GetGameSave("+1");
    // Two optionals are nested here, the save and the array inside it. Both are asserted because
    // the next line dereferences them.
    ASSERT_TRUE(save && save->equationStrings);
    EXPECT_EQ(*save->equationStrings, (std::vector<std::string>{"2+7=9", "4+2=6"}));

    // An empty optional removes the save, so the level reads as never saved.
    UserData::SetGameSave(std::nullopt);
    EXPECT_FALSE(UserData::GetGameSave("+1").has_value());
    UserData::SetGameSave(std::nullopt);  // deleting twice is harmless
}

TEST_F(UserDataTest, UnreadableSaveTextIsKeptButComesBackWithoutAnArray) {
    testsupport::LogCapture log;
    // Written straight to the store, because SetGameSave builds its own JSON and could not produce
    // broken text.
    platform::PlayerPrefs::SetString("level.+1.save", "{not json");
    const auto save = UserData::GetGameSave("+1");
    ASSERT_TRUE(save.has_value());
    // A present save without an array means the text was unreadable, whereas an empty optional
    // means nothing was stored. Callers can tell the two apart.
    EXPECT_FALSE(save->equationStrings.has_value());
    EXPECT_TRUE(log.ContainsSubstring("+1"));
    // Reading has no side effect on the store: the broken text is still there, unchanged.
    EXPECT_EQ(platform::PlayerPrefs::GetString("level.+1.save"), "{not json");
}

namespace {

// One stored text and whether Load should hand back its equations for the given level; `usable`
// false means an empty optional.
struct SaveCase {
    const char* levelId;
    const char* storedText;
    bool usable;
};

// ProgressFixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SavedBoardTest : public testsupport::ProgressFixture,
                       public ::testing::WithParamInterface<SaveCase> {};

}  // namespace

TEST_P(SavedBoardTest, OnlyABoardThatFitsTheLevelIsUsed) {
    const SaveCase& c = GetParam();
    UserData::SetCurrentLevel(c.levelId);
    // SaveKey gives the key that Load reads, while the raw write lets a case hold text that no
    // setter would store.
    platform::PlayerPrefs::SetString(UserData::SaveKey(c.levelId), c.storedText);
    testsupport::LogCapture log;
    const auto strings = SavedBoard::Load(*LevelsData::GetLevelById(c.levelId));
    EXPECT_EQ(strings.has_value(), c.usable) << c.storedText;
    // "{}" is well-formed JSON that merely lacks the array, so no warning is demanded for it; the
    // other refusals must name the level. The std::string makes this a comparison of text, not of
    // pointers.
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
                      SaveCase{"+1", "garbage", false}, SaveCase{"+1", "{}", false},
                      // Right characters, but a board that can never be won or is not the
                      // level's: false, misshapen, or with numbers its templates cannot make.
                      SaveCase{"+1", R"({"equationStrings":["1+1=3"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["="]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2*3=6"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["5=2+3"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["02+3=5"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["2+3=5+0"]})", false},
                      SaveCase{"+1", R"({"equationStrings":["20+30=50"]})", false},
                      SaveCase{"\u00f74", R"({"equationStrings":["56/7=8"]})", true},
                      SaveCase{"\u00f74", R"({"equationStrings":["56/7=8.0"]})", false},
                      SaveCase{"-|-", R"({"equationStrings":["1+2=3","1+2=4"]})", false}));

TEST_F(UserDataTest, EveryBoardTheLevelsMakeIsAccepted) {
    // The check must never refuse what the generator or the fixed puzzles produce, or a
    // resumed level would get a new board at every entry.
    for (const auto& level : LevelsData::GetAllLevels()) {
        PuzzleList boards = level->GetPreGeneratedMathStrings();
        // Levels with fixed lists never generate in play (and generating a crossword is slow).
        const bool fixedList = !boards.empty();
        // `fixedList` is taken before the loop because the first push_back makes `boards`
        // non-empty; testing that here would end the loop after one board. Forty draws sample the
        // generator's range.
        for (int i = 0; i < 40 && !fixedList; ++i) {
            boards.push_back(MathGenerator::GenerateMathStrings(*level));
        }
        for (const EquationStrings& board : boards) {
            const platform::Status playable = SavedBoard::Check(*level, board);
            EXPECT_TRUE(playable) << level->levelId << ": " << playable.message();
            for (size_t i = 0; i < board.size(); ++i) {
                // Check refuses longer equations, so the limit has to cover the longest one a
                // template can make. Equation i is measured against template i of the level.
                EXPECT_LE(board[i].size(), SavedBoard::MaxEquationLength(level->equations[i]))
                    << level->levelId;
            }
            GameSave save;
            save.equationStrings = board;
            // The limit applies to the whole JSON text, wrapper included: the single equation
            // "2+7=9" has 5 characters but is stored as 29.
            EXPECT_LE(save.ToJson().size(), SavedBoard::MaxSaveLength(*level)) << level->levelId;
        }
    }
}

TEST_F(UserDataTest, AHugeStoredBoardIsRefusedUnreadWithAShortWarning) {
    UserData::SetCurrentLevel("+1");
    // The JSON around the digits adds 21 characters before and 3 after, which gives the 50000024
    // bytes expected in the warning.
    const std::string huge = R"({"equationStrings":[")" + std::string(50'000'000, '1') + R"("]})";
    platform::PlayerPrefs::SetString(UserData::SaveKey("+1"), huge);
    testsupport::LogCapture log;
    EXPECT_FALSE(SavedBoard::Load(*LevelsData::GetLevelById("+1")).has_value());
    const std::vector<std::string> warnings = log.At(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("50000024 bytes long"), std::string::npos) << warnings[0];
    // The warning may state the length but must not quote the stored text, or the log would grow
    // with the save.
    EXPECT_LT(warnings[0].size(), 300u);

    // One long equation in a short enough text is refused by its length, not evaluated.
    const std::vector<std::string> one{std::string(3, '1') + "+1=112"};
    // "111+1=112" is true, so a refusal for being false is ruled out; the message has to speak of
    // the length.
    const platform::Status playable = SavedBoard::Check(*LevelsData::GetLevelById("+1"), one);
    ASSERT_FALSE(playable);
    EXPECT_NE(playable.message().find("characters long"), std::string::npos) << playable.message();
}

TEST_F(UserDataTest, AnUnreadableSaveIsReportedAsReplacedAndIsReplaced) {
    UserData::SetCurrentLevel("+1");
    platform::PlayerPrefs::SetString(UserData::SaveKey("+1"), "{not json");
    testsupport::LogCapture log;
    EXPECT_FALSE(SavedBoard::Load(*LevelsData::GetLevelById("+1")).has_value());
    // UserData alone leaves unreadable text in place, but Load tells its caller to make a new
    // board. Its message must therefore announce a replacement and not claim that the old text
    // stays.
    EXPECT_TRUE(log.ContainsSubstring("a new board replaces it"));
    EXPECT_FALSE(log.ContainsSubstring("kept"));
}

TEST_F(UserDataTest, WinCountsBelowZeroReadAsZeroWithAWarning) {
    UserData::SetCurrentLevel("+2");
    UserData::SetLevelWins(-5);
    // The capture starts after the write, so the warning it finds comes from the read: the
    // negative count is turned into 0 there.
    testsupport::LogCapture log;
    EXPECT_EQ(UserData::GetLevelWins("+2"), 0);
    EXPECT_TRUE(log.ContainsSubstring("negative"));
    EXPECT_TRUE(log.ContainsSubstring("+2"));
    // The upper end has no such correction: the largest 32-bit count comes back unchanged.
    UserData::SetLevelWins(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(UserData::GetLevelWins("+2"), std::numeric_limits<int32_t>::max());
}
