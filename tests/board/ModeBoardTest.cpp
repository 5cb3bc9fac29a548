// A mode board (daily, endless) in a real puzzle scene: built from its own strings, won and
// hinted from its own solution, recorded in the statistics, and never touching a level's keys.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "game/PlayedBoard.h"
#include "hints/HintManager.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"

using namespace sumcross;

namespace {

// "3+4=7" across and "3+2=5" down from the same first cell: two equations, one crossing.
GradedBoard Cross(uint64_t seed) {
    // The count is 5 + 5 - 1 = 9, because the crossing '3' belongs to both equations. Keep the
    // first characters equal if the strings change, and the count in step with their lengths.
    return {.tier = Tier::Hard,
            .seed = seed,
            .equations = {{{0, 0}, Orientation::HORIZONTAL, "3+4=7"},
                          {{0, 0}, Orientation::VERTICAL, "3+2=5"}},
            .cells = 9,
            .rating = 1};
}

class ModeBoardTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Fixes the day, so that the caption, the event and the recorded date can be compared with
        // literal text.
        ModeManager::OverrideToday(*ParseCivilDate("2026-12-25"));
        platform::Analytics::SetObserver(
            [this](std::string_view event, const platform::Analytics::EventData& data) {
                // Flattens an event into one line, the name followed by its key=value pairs, as in
                // "DailyCompleted date=2026-12-25". One comparison then covers the name, the data
                // and the number of events.
                std::string line(event);
                for (const auto& [key, value] : data) {
                    line += " " + key + "=" + value;
                }
                events.push_back(line);
            });
    }
    void TearDown() override {
        // The board and the day are static and would otherwise carry over into the next test of
        // the same process.
        ModeManager::currentBoard.reset();
        ModeManager::OverrideToday(std::nullopt);
        PuzzleFixture::TearDown();
    }

    void StartMode(PlayMode mode, const GradedBoard& board) {
        // The board has to be in place before the scene loads, since the scene is built from it.
        // The level is cleared so that no level is current beside the mode.
        ModeManager::currentBoard = ModeBoard::Of(mode, ModeManager::Today(), board);
        LevelManager::currentLevel = nullptr;
        platform::SceneManager::LoadScene(LevelManager::DEFAULT_SCENE);
        // LoadScene takes effect in a later frame, so one is run before the engine is looked up. A
        // failed assertion here leaves this helper but not the test that called it.
        Frame();
        ASSERT_NE(GameEngine::Instance(), nullptr);
        Idle(3);
    }

    static std::string Text(const char* widget) {
        platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(widget);
        // A missing widget gives a readable mismatch instead of a null dereference.
        return o != nullptr ? o->GetComponent<platform::UiLabel>()->text : "(none)";
    }

    /// Keys of the store that a mode must leave alone.
    static std::vector<std::string> LevelKeys() {
        std::vector<std::string> keys;
        for (const platform::PreferenceEntry& entry : platform::PlayerPrefs::Store()->Entries()) {
            // Covers the current level and whatever is stored under the "level." prefix.
            if (entry.key == "currentLevel" || entry.key.starts_with("level.")) {
                keys.push_back(entry.key);
            }
        }
        return keys;
    }
};

TEST_F(ModeBoardTest, ADailyBoardIsPlayedWonAndRecordedWithoutALevelKey) {
    StartMode(PlayMode{}, Cross(20));
    EXPECT_EQ(Text("levelValue"), "Daily");
    EXPECT_EQ(Text("ModeCaption"), "2026-12-25\nHard");
    ASSERT_EQ(Board().size(), 2u);
    EXPECT_EQ(PlayedBoard::Solution(), (std::vector<std::string>{"3+4=7", "3+2=5"}));

    // The two fills complete the board, and the idle frames after them give the win time to be
    // noticed, recorded and shown.
    Fill(0, "3+4=7");
    Fill(1, "3+2=5");
    Idle(30);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Win);
    EXPECT_TRUE(MenuNamed("DailyWinMenu")->modalScreen->ActiveSelf()) << "the daily card shows";
    EXPECT_FALSE(MenuNamed("WinMenu")->modalScreen->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"DailyCompleted date=2026-12-25"}));

    const PlayStats::Snapshot stats = PlayStats::Load();
    ASSERT_EQ(stats.solves.size(), 1u);
    EXPECT_EQ(stats.solves[0].mode, "daily");
    EXPECT_EQ(stats.solves[0].date, "2026-12-25");
    // Five cells across and four more down: the crossing '3' is already in place when the second
    // equation is filled, so it is not counted again.
    EXPECT_EQ(stats.solves[0].moves, 9) << "one placement a cell";
    EXPECT_GT(stats.solves[0].tenths, 0);
    EXPECT_EQ(stats.streak.streak, 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(LevelKeys().empty()) << LevelKeys().front();
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(UserData::ModeKey("daily", "placement")))
        << "the win deletes the mode's kept placement";
}

TEST_F(ModeBoardTest, AHintOnAModeBoardComesFromItsOwnSolutionNotALevelsSave) {
    // A level's stored board and current level from earlier play: the hint must not read them.
    UserData::SetCurrentLevel("+1");
    // The stored digits differ from the board's digit at each digit cell, for example '1' against
    // '3' at the crossing, so a digit hinted from this save would show up as a wrong symbol.
    UserData::SetGameSave(GameSave{std::vector<std::string>{"1+1=2"}});
    const std::vector<std::string> before = LevelKeys();
    StartMode(PlayMode{.daily = false, .tier = Tier::Hard}, Cross(5));
    auto* hints = platform::SceneManager::ActiveScene().FindObjectOfType<HintManager>();
    ASSERT_NE(hints, nullptr);
    hints->ShowHint();
    Idle(90);
    int placed = 0;
    for (const Equation& equation : Board()) {
        for (size_t j = 0; j < equation.size(); ++j) {
            if (const MathObject* tile = Linked(equation[j])) {
                // A tile on the crossing is met in both equations and counted twice, so the check
                // below asks for at least one. The hint tally is what shows that a single hint was
                // used.
                ++placed;
                EXPECT_EQ(tile->MathSymbol, (&equation == &Board()[0] ? "3+4=7" : "3+2=5")[j]);
            }
        }
    }
    EXPECT_GE(placed, 1) << "one cell took its tile";
    EXPECT_EQ(GameEngine::Instance()->tally.hints, 1);
    // An equal list of keys does not show that the values are unchanged, so the stored board is
    // compared as text as well.
    EXPECT_EQ(LevelKeys(), before);
    EXPECT_EQ(platform::PlayerPrefs::GetString(UserData::SaveKey("+1")),
              R"({"equationStrings":["1+1=2"]})");
}

TEST_F(ModeBoardTest, AnEndlessWinGoesStraightToTheNextSeedOfTheTier) {
    // The stored seed matches the board that is started, so the win can be seen to move the
    // sequence from 41 to 42.
    UserData::SetModeText("endless:hard", "seed", "41");
    StartMode(PlayMode{.daily = false, .tier = Tier::Hard}, Cross(41));
    EXPECT_EQ(Text("levelValue"), "Endless");
    EXPECT_EQ(Text("ModeCaption"), "Hard");
    Fill(0, "3+4=7");
    Fill(1, "3+2=5");
    // These frames cover both the win and the start of the next board, so the engine looked up
    // below is already playing seed 42.
    Idle(30);
    EXPECT_EQ(events, (std::vector<std::string>{"EndlessCompleted seed=41 tier=hard"}));
    EXPECT_EQ(UserData::GetModeText("endless:hard", "seed"), "42");
    ASSERT_TRUE(ModeManager::currentBoard.has_value());
    EXPECT_EQ(ModeManager::currentBoard->seed, 42u) << "the next board of the player's sequence";
    ASSERT_NE(GameEngine::Instance(), nullptr);
    EXPECT_EQ(GameEngine::Instance()->GameState(), GameState::Playing) << "no menu in between";
    // at(0) throws when nothing was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(PlayStats::Load().solves.at(0).mode, "endless:hard");
    EXPECT_TRUE(LevelKeys().empty());
}

}  // namespace
