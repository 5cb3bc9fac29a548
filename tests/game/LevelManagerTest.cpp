// Starting levels and deriving locks and completions from the stored wins.
#include "game/LevelManager.h"

#include "../platform/EngineTestSupport.h"
#include "ProgressFixture.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"

using namespace sumcross;

namespace {

// The id must be in the catalogue, as the result is dereferenced unchecked. The reference is to
// the catalogue's own object, which lets tests compare addresses with currentLevel.
const LevelDef& Level(const char* id) {
    return *LevelsData::GetLevelById(id);
}

// Writes the stored count directly, without playing. It replaces the count instead of adding to
// it.
void Win(const char* id, int wins = 1) {
    platform::PlayerPrefs::SetInt(UserData::WinsKey(id), wins);
}

class LevelManagerTest : public testsupport::ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Gives LoadLevel a puzzle scene to load. Its object has the engine's name but no
        // component, so no game starts.
        platform::SceneManager::RegisterScene(
            "EmptySimple", [](platform::Scene& s) { s.CreateObject("GameEngine"); });
    }
    testsupport::EngineReset reset;
};

}  // namespace

TEST_F(LevelManagerTest, FreshInstallOpensOnlyLevelsWithoutPredecessors) {
    for (const auto& level : LevelsData::GetAllLevels()) {
        EXPECT_EQ(LevelManager::IsLocked(*level), level->levelId != "+1") << level->levelId;
        EXPECT_FALSE(LevelManager::IsCompleted(*level));
    }
}

TEST_F(LevelManagerTest, ALevelOpensWhenAnyOneOfItsPredecessorsIsCompleted) {
    EXPECT_TRUE(LevelManager::IsLocked(Level("-|-")));
    // Only this one win is stored; the levels leading to ×1 are not completed, and that does not
    // matter for the level after it.
    Win("×1");
    EXPECT_FALSE(LevelManager::IsLocked(Level("-|-"))) << "×1 alone is enough; -4 is not needed";
    EXPECT_TRUE(LevelManager::IsLocked(Level("+#")));
}

// Every level asks for one win, so 0 is short of it, 1 meets it and 7 goes beyond. "+2" leads to
// "+ +1", which opens with it.
TEST_F(LevelManagerTest, CompletedFromWinsRequiredUpwards) {
    const LevelDef& level = Level("+2");
    Win("+2", 0);
    EXPECT_FALSE(LevelManager::IsCompleted(level));
    Win("+2", 1);
    EXPECT_TRUE(LevelManager::IsCompleted(level));
    Win("+2", 7);
    EXPECT_TRUE(LevelManager::IsCompleted(level));
    EXPECT_FALSE(LevelManager::IsLocked(Level("+ +1")));
}

TEST_F(LevelManagerTest, LoadLevelStoresTheLevelFirstAndLoadsThePuzzleScene) {
    LevelManager::LoadLevel(Level("+ +1"));
    EXPECT_EQ(LevelManager::currentLevel, &Level("+ +1"));
    Reopen();  // as if the game were killed before the scene finished loading
    EXPECT_EQ(UserData::GetCurrentLevel(), "+ +1");
    // LoadLevel only requests the scene; the load happens here. The stored level is checked before
    // that, from prefs opened again.
    platform::SceneManager::ApplyPendingLoad();
    EXPECT_EQ(platform::SceneManager::ActiveScene().Name(), "EmptySimple");
}

TEST_F(LevelManagerTest, LoadCurrentStartsTheStoredLevelOrFallsBackToTheFirst) {
    UserData::SetCurrentLevel("×3");
    LevelManager::LoadCurrent();
    EXPECT_EQ(LevelManager::currentLevel, &Level("×3"));

    testsupport::LogCapture log;
    // An id that no level has, as an edited or outdated save might hold. The player gets the first
    // level and the log names the id.
    UserData::SetCurrentLevel("+99");
    LevelManager::LoadCurrent();
    EXPECT_EQ(LevelManager::currentLevel, &Level("+1"));
    EXPECT_TRUE(log.ContainsSubstring("+99"));
}

TEST_F(LevelManagerTest, AHugeStoredCurrentLevelIsQuotedShortInTheLog) {
    UserData::SetCurrentLevel(std::string(1'000'000, 'x'));
    testsupport::LogCapture log;
    LevelManager::LoadCurrent();
    EXPECT_EQ(LevelManager::currentLevel, &Level("+1"));
    const std::vector<std::string> warnings = log.At(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The id is a million bytes long, so the warning may quote only its beginning and gives the
    // full length as a number.
    EXPECT_LT(warnings[0].size(), 300u);
    EXPECT_NE(warnings[0].find("(1000000 bytes)"), std::string::npos) << warnings[0];
}
