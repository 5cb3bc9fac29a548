/*
 * Listens for the scene-loaded event and, when it comes, sets up either a mode board or a level.
 * Both paths first build the equations, then restore the stored placement onto them and fill the
 * HUD, and set the state to Playing after that, so tiles cannot be picked up from a half-built
 * board.
 */
#include "board/SceneLoader.h"

#include "board/BoardHistory.h"
#include "board/BoardWords.h"
#include "board/MathLoader.h"
#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/ModeBoard.h"
#include "game/PlayedBoard.h"
#include "game/UserData.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "ui/UiUtils.h"

namespace sumcross {

void SceneLoader::OnEnable() {
    // Registered under this component's pointer, the key by which OnDisable removes it. The lambda
    // captures the same pointer, so it must not outlive the component.
    platform::SceneManager::AddSceneLoadedHandler(
        this, [this](platform::Scene& scene, platform::LoadSceneMode mode) {
            OnSceneLoaded(scene, mode);
        });
}

void SceneLoader::OnDisable() {
    platform::SceneManager::RemoveSceneLoadedHandler(this);
}

void SceneLoader::OnSceneLoaded(platform::Scene&, platform::LoadSceneMode) {
    LastGameState::wonLevel.reset();
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) {
        platform::LogError("The puzzle scene has no \"GameEngine\" object; no board is built");
        return;
    }
    // A mode board takes precedence: this branch returns before currentLevel is looked at.
    if (const ModeBoard* mode = PlayedBoard::Mode()) {
        // A mode board keeps to its own keys: no current level is read or written.
        engine->equations = MathLoader::BuildBoard(*mode->layout, mode->solution);
        BoardHistory::RestorePlacement(*mode->layout, engine->equations);
        UiUtils::ShowMode(*mode);
        UiUtils::EnableHint();
        engine->SetGameState(GameState::Playing);
        return;
    }
    if (LevelManager::currentLevel == nullptr) {
        // The scene was opened without starting a level: play the stored current level.
        const std::string stored = UserData::GetCurrentLevel();
        // A stored id that matches no level gives null, and the first level is played instead;
        // front() needs the list of levels to hold at least one.
        const LevelDef* level = LevelsData::GetLevelById(stored);
        LevelManager::currentLevel =
            level != nullptr ? level : LevelsData::GetAllLevels().front().get();
        // Stored again so that, after such a fallback, the saved id names the level really played.
        UserData::SetCurrentLevel(LevelManager::currentLevel->levelId);
        platform::LogWarning("Puzzle scene loaded without a level; playing " +
                             LevelManager::currentLevel->levelId);
    }
    engine->board.Reset();
    engine->equations = MathLoader::LoadMath(*LevelManager::currentLevel);
    BoardHistory::RestorePlacement(*LevelManager::currentLevel, engine->equations);
    UiUtils::UpdateLevelLabel();
    UiUtils::SetLevelProgress();
    UiUtils::EnableHint();
    engine->SetGameState(GameState::Playing);
    BoardWords::LevelEntered(*LevelManager::currentLevel);
}

}  // namespace sumcross
