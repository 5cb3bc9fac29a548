// The first run's lesson: on the first board of "+1" a ghost tile glides from a loose tile of
// the right character to the first cell, looping, until a tile is placed; then never again.
#include "content/FirstDragHint.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "../board/PuzzleFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace sumcross;
using content::FirstDragHint;
using platform::SceneObject;

namespace {

using FirstDragHintTest = testsupport::PuzzleFixture;

// Looks the ghost up by name in the active scene at each call, so the tests can follow it through
// its removal and through a scene reload without keeping an old pointer. Null means that there is
// no ghost.
SceneObject* Ghost() {
    return platform::SceneManager::ActiveScene().Find(FirstDragHint::GHOST);
}

TEST_F(FirstDragHintTest, AGhostShowsTheFirstDragUntilATileIsPlacedAndNeverAgain) {
    StartLevel("+1");
    Idle(2);
    ASSERT_NE(Ghost(), nullptr) << "a new player's first board shows the lesson";
    const std::string solution = (*UserData::GetGameSave("+1")->equationStrings)[0];
    EXPECT_EQ(Ghost()->FindChild("Text")->GetComponent<platform::TextMesh>()->text,
              std::string(1, solution[0]));
    // The ghost's Position() is compared with this point in x and y only, as the ghost lies at
    // another depth than the cells.
    const glm::vec2 cell = Where(Board()[0][0]);

    // Over two cycles it comes near the cell and goes back to where it started.
    float nearest = 1e9f;
    float farthest = 0;
    // Reckoned at 60 frames a second, this covers two full cycles, so both the glide into the cell
    // and the return to the start are seen whatever phase the ghost was in.
    for (int f = 0; f < static_cast<int>(2 * FirstDragHint::CYCLE_SECONDS * 60); ++f) {
        Frame();
        const float d = glm::distance(glm::vec2(Ghost()->Position()), cell);
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_LT(nearest, 0.05f) << "the glide ends in the first cell";
    EXPECT_GT(farthest, 1.0f) << "and starts on a loose tile away from it";
    EXPECT_LT(Ghost()->Position().z, 0) << "in front of the tiles";

    // Paused, it hides.
    MenuNamed("PauseMenu")->Show();
    Idle(2);
    // A paused ghost still exists and is only transparent, so it is still found here; once a tile
    // is placed, the object itself is gone.
    EXPECT_EQ(Ghost()->GetComponent<platform::SpriteRenderer>()->color.a, 0);
    MenuNamed("PauseMenu")->Close();
    Idle(2);

    // One character is enough to end the lesson: for a solution such as "2+7=9" only the "2" is
    // placed.
    Fill(0, solution.substr(0, 1));
    Idle(2);
    EXPECT_EQ(Ghost(), nullptr) << "gone once a tile is placed";
    EXPECT_TRUE(UserData::HasPlacedATile());

    UserData::SetGameSave(std::nullopt);
    StartLevel("+1");
    // Ten frames without a ghost, where the first board already had one after two.
    Idle(10);
    EXPECT_EQ(Ghost(), nullptr) << "never shown again";
}

TEST_F(FirstDragHintTest, OnlyTheFirstLevelTeachesAndOnlyANewPlayer) {
    StartLevel("+2");
    Idle(5);
    EXPECT_EQ(Ghost(), nullptr) << "not on another level";
    // SetLevelWins takes no level id and writes to the current level, so "+1" has to be made
    // current first.
    UserData::SetCurrentLevel("+1");
    UserData::SetLevelWins(1);
    StartLevel("+1");
    Idle(5);
    EXPECT_EQ(Ghost(), nullptr) << "not for a player who has won +1 already";
}

TEST(FirstDragHintCurve, FadesInGlidesAndFadesOutInEachCycle) {
    EXPECT_FLOAT_EQ(FirstDragHint::GhostAlpha(0), 0);
    EXPECT_FLOAT_EQ(FirstDragHint::GhostAlpha(0.6f), 1);
    // The ghost is already invisible a hundredth of a second before the cycle ends, so its jump
    // from the cell back to the loose tile is not seen.
    EXPECT_FLOAT_EQ(FirstDragHint::GhostAlpha(FirstDragHint::CYCLE_SECONDS - 0.01f), 0);
    EXPECT_FLOAT_EQ(FirstDragHint::GlideFraction(0), 0);
    EXPECT_FLOAT_EQ(FirstDragHint::GlideFraction(1.3f), 1);
    EXPECT_GT(FirstDragHint::GlideFraction(0.7f), 0.4f);
    EXPECT_LT(FirstDragHint::GlideFraction(0.7f), 0.6f);
}

}  // namespace
