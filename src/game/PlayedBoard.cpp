/*
 * Each answer asks Mode first, so a started mode board takes precedence over the current level.
 * Nothing is cached: a change in ModeManager or LevelManager shows in the next call.
 */
#include "game/PlayedBoard.h"

#include "game/BoardPlacement.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/ModeManager.h"
#include "game/SavedBoard.h"
#include "game/UserData.h"
#include "platform/core/Log.h"

namespace sumcross {

const ModeBoard* PlayedBoard::Mode() {
    // Points into what ModeManager::currentBoard holds, so it must not be kept once that board is
    // replaced or cleared.
    return ModeManager::currentBoard ? &*ModeManager::currentBoard : nullptr;
}

const LevelDef* PlayedBoard::Layout() {
    if (const ModeBoard* mode = Mode()) {
        return mode->layout.get();
    }
    return LevelManager::currentLevel;
}

std::optional<std::vector<std::string>> PlayedBoard::Solution() {
    if (const ModeBoard* mode = Mode()) {
        return mode->solution;
    }
    if (LevelManager::currentLevel == nullptr) {
        return std::nullopt;
    }
    // Load finds the text by UserData's current level id, so that id and
    // LevelManager::currentLevel must mean the same level.
    return SavedBoard::Load(*LevelManager::currentLevel);
}

std::string PlayedBoard::PlacementKey() {
    if (const ModeBoard* mode = Mode()) {
        return UserData::ModeKey(mode->mode.Name(), "placement");
    }
    return BoardPlacement::Key(UserData::GetCurrentLevel());
}

std::string PlayedBoard::Description() {
    if (const ModeBoard* mode = Mode()) {
        return mode->mode.daily ? "daily board" : mode->mode.Name() + " board";
    }
    return "level " + platform::QuoteForLog(UserData::GetCurrentLevel());
}

}  // namespace sumcross
