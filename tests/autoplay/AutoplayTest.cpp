// The autoplayer wins real boards through injected presses, drags and releases only, and goes
// on to the next board through the win menu's "Play again".
#include "autoplay/Autoplay.h"

#include <gtest/gtest.h>

#include "../board/PuzzleFixture.h"

using namespace sumcross;

namespace {

class AutoplayTest : public testsupport::PuzzleFixture,
                     public ::testing::WithParamInterface<const char*> {
protected:
    /// Runs frames fed by the autoplayer until `done` holds; false after `limit` frames.
    template <class Done>
    bool PlayUntil(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frame(autoplay.Next({}));
        }
        return done();
    }

    Autoplay autoplay;
};

TEST_P(AutoplayTest, WinsABoardAndPlaysAgain) {
    const std::string levelId = GetParam();
    StartLevel(levelId);
    const size_t cells = LinkageUtils::FindAllPlaceHolders().size();
    ASSERT_TRUE(PlayUntil([] { return MenuNamed("WinMenu")->IsOpen(); }, 200 * 60))
        << levelId << ": " << autoplay.Moves() << " moves";
    EXPECT_EQ(UserData::GetLevelWins(levelId), 1);
    EXPECT_GE(autoplay.Moves(), static_cast<int>(cells));
    EXPECT_LE(autoplay.Moves(), static_cast<int>(3 * cells)) << "few wasted moves";
    EXPECT_EQ(events.front(), "GameCompleted:" + levelId);

    // By reference: the next board's GameEngine may take the finished one's memory.
    const platform::Ref<GameEngine> finished = GameEngine::Instance();
    ASSERT_TRUE(PlayUntil(
        [finished] {
            return !finished && GameEngine::Instance() != nullptr &&
                   GameEngine::Instance()->GameState() == GameState::Playing;
        },
        5 * 60));
    EXPECT_EQ(autoplay.PlayAgainPresses(), 1);
    EXPECT_FALSE(MenuNamed("WinMenu")->IsOpen());
    EXPECT_EQ(UserData::GetLevelWins(levelId), 1) << "a new board, not yet won";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayTest,
                         ::testing::Values("+1", "\u00d71", "\u00f72", "-|-", "+++1", "+#+"),
                         [](const auto& info) { return "level" + std::to_string(info.index); });

TEST(AutoplayInput, PassesTheBackKeyAndQuitThrough) {
    testsupport::EngineReset reset;
    Autoplay autoplay;
    platform::InputFrame real;
    real.backWentDown = true;
    real.quitRequested = true;
    real.pointerWentDown = true;
    const platform::InputFrame out = autoplay.Next(real);
    EXPECT_TRUE(out.backWentDown);
    EXPECT_TRUE(out.quitRequested);
    EXPECT_FALSE(out.pointerWentDown) << "the pointer is the autoplayer's";
}

}  // namespace
