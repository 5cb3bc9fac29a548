/*
 * Keeps the Play caption in step with the level choice: Start writes it once, Update waits out the
 * unlock replay, writes it a second time and then stays idle. A press doesn't read the caption but
 * asks LevelToPlay afresh.
 */
#include "content/PlayButtonCaption.h"

#include "content/NextLevel.h"
#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiLabel.h"

namespace sumcross::content {

namespace {
const LevelDef* Shown() {
    // During the completion replay the next levels still show locked: name the level played.
    if (LastGameState::wonLevel) {
        return LevelsData::GetLevelById(UserData::GetCurrentLevel());
    }
    return LevelToPlay();
}
}  // namespace

void PlayButtonCaption::Refresh() {
    // After the wait LastGameState::wonLevel no longer matters, so the caption can move on to the
    // next level.
    const LevelDef* level = refreshedAfterUnlock_ ? LevelToPlay() : Shown();
    if (auto* label = Object().GetComponentInChildren<platform::UiLabel>()) {
        label->text = level != nullptr ? "Play " + level->levelId : "Play";
    }
}

void PlayButtonCaption::PlayIt() {
    if (const LevelDef* level = LevelToPlay()) {
        LevelManager::LoadLevel(*level);
    }
}

void PlayButtonCaption::Start() {
    startedAt_ = platform::Time::UnscaledTime();
    Refresh();
}

void PlayButtonCaption::Update() {
    // The flag is set once and never cleared, so the second reading happens once per component.
    if (refreshedAfterUnlock_) {
        return;
    }
    const double waited = platform::Time::UnscaledTime() - startedAt_;
    if (waited >= AFTER_UNLOCK_SECONDS) {
        refreshedAfterUnlock_ = true;
        Refresh();
    } else {
        // Asks for an update by the end of the wait: 0.4 s in, that is 0.65 s from now.
        platform::Time::WakeWithin(AFTER_UNLOCK_SECONDS - waited);
    }
}

}  // namespace sumcross::content
