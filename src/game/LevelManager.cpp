/*
 * Starts catalogue levels and works out completion and locking from the stored wins and the
 * nextLevels graph, keeping no lock state of its own. LoadCurrent resolves the stored id and goes
 * through LoadLevel. IsLocked walks the catalogue and asks IsCompleted about the predecessors it
 * meets.
 */
#include "game/LevelManager.h"

#include <algorithm>

#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/ModeManager.h"
#include "game/UserData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace sumcross {

namespace {
// Compares addresses, so `to` must be the catalogue's own object, not an equal level from another
// list.
bool Leads(const LevelDef& from, const LevelDef& to) {
    return from.nextLevels && std::find(from.nextLevels->begin(), from.nextLevels->end(), &to) !=
                                  from.nextLevels->end();
}
}  // namespace

void LevelManager::LoadLevel(const LevelDef& levelDef) {
    UserData::SetCurrentLevel(levelDef.levelId);
    currentLevel = &levelDef;
    // Only a level or a mode board is current; ModeManager nulls currentLevel in turn.
    ModeManager::currentBoard.reset();
    platform::SceneManager::LoadScene(levelDef.scene ? *levelDef.scene : DEFAULT_SCENE);
}

void LevelManager::LoadCurrent() {
    const std::string stored = UserData::GetCurrentLevel();
    const LevelDef* level = LevelsData::GetLevelById(stored);
    if (level == nullptr) {
        level = LevelsData::GetAllLevels().front().get();
        platform::LogWarning("Stored current level " + platform::QuoteForLog(stored) +
                             " is not in the catalogue; starting " + level->levelId);
    }
    // Also stores the fallback's id, replacing the unknown one.
    LoadLevel(*level);
}

bool LevelManager::IsCompleted(const LevelDef& levelDef) {
    return UserData::GetLevelWins(levelDef.levelId) >= levelDef.winsRequired;
}

bool LevelManager::IsLocked(const LevelDef& levelDef) {
    bool hasPredecessor = false;
    for (const auto& level : LevelsData::GetAllLevels()) {
        if (Leads(*level, levelDef)) {
            if (IsCompleted(*level)) {
                // One completed predecessor is enough: "+6" opens after either "+5" or "+++1".
                return false;
            }
            hasPredecessor = true;
        }
    }
    // Still false for a level nothing leads to, such as "+1", so it starts unlocked.
    return hasPredecessor;
}

}  // namespace sumcross
