/*
 * Chooses a level from stored progress: LevelToPlay starts from the current level and turns to
 * NextOpenLevel only once that level is completed.
 */
#include "content/NextLevel.h"

#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/UserData.h"

namespace sumcross::content {

const LevelDef* NextOpenLevel(const LevelDef& level) {
    if (!level.nextLevels) {
        return nullptr;
    }
    const LevelDef* firstOpen = nullptr;
    for (const LevelDef* next : *level.nextLevels) {
        if (next == nullptr || LevelManager::IsLocked(*next)) {
            continue;
        }
        if (!LevelManager::IsCompleted(*next)) {
            return next;
        }
        // Kept only as a fallback: with A completed and B open but unplayed the loop returns B;
        // with both completed it returns A.
        if (firstOpen == nullptr) {
            firstOpen = next;
        }
    }
    return firstOpen;
}

const LevelDef* LevelToPlay() {
    const LevelDef* current = LevelsData::GetLevelById(UserData::GetCurrentLevel());
    // No known current level: start at the catalogue's first.
    if (current == nullptr) {
        const auto& all = LevelsData::GetAllLevels();
        return all.empty() ? nullptr : all.front().get();
    }
    if (LevelManager::IsCompleted(*current)) {
        if (const LevelDef* next = NextOpenLevel(*current)) {
            return next;
        }
    }
    // Also reached when a completed level has no open successor, which is then offered again.
    return current;
}

}  // namespace sumcross::content
