/*
 * Static helpers that find the HUD's widgets by name in the active scene on each call and fill
 * them from the current level, the stored wins or a mode board. No widget pointer is kept, so
 * scene changes need no care here. Only the progress animation runs on after its call, as a task
 * owned by the slider.
 */
#include "ui/UiUtils.h"

#include <algorithm>

#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/ModeBoard.h"
#include "game/UserData.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"

namespace sumcross {

namespace {
// Null when the object is not found or lacks the component; callers then skip their work.
template <class T>
T* FindWidget(const char* name) {
    platform::SceneObject* object = platform::SceneManager::ActiveScene().Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

float StoredWins() {
    return static_cast<float>(UserData::GetLevelWins(UserData::GetCurrentLevel()));
}

void SetHint(bool enabled) {
    if (auto* button = FindWidget<platform::UiButton>(UiUtils::HINT_BUTTON)) {
        // Only the button is disabled and its object stays active, so a later EnableHint can still
        // find it by name.
        button->SetEnabled(enabled);
    }
}
}  // namespace

void UiUtils::UpdateLevelLabel() {
    auto* label = FindWidget<platform::UiLabel>(LEVEL_LABEL);
    if (label != nullptr && LevelManager::currentLevel != nullptr) {
        label->SetText(LevelManager::currentLevel->levelId);
    }
}

void UiUtils::ShowMode(const ModeBoard& board) {
    if (auto* label = FindWidget<platform::UiLabel>(LEVEL_LABEL)) {
        label->SetText(board.mode.daily ? "Daily" : "Endless");
        label->fontSize = MODE_LABEL_SIZE;
    }
    if (auto* slider = FindWidget<platform::UiSlider>(LEVEL_PROGRESS)) {
        // Once hidden, the bar is no longer found by name, so the progress calls do nothing on a
        // mode board.
        slider->Object().SetActive(false);
    }
    if (auto* caption = FindWidget<platform::UiLabel>(MODE_CAPTION)) {
        std::string tier(TierName(board.tier));
        // Raises the first letter by its offset in the alphabet, so 'm' becomes 'M'; this relies
        // on a tier name that starts with a lower-case ASCII letter.
        tier[0] = static_cast<char>(tier[0] - 'a' + 'A');
        caption->SetText(board.mode.daily ? FormatCivilDate(board.date) + "\n" + tier : tier);
    }
}

void UiUtils::SetLevelProgress() {
    auto* slider = FindWidget<platform::UiSlider>(LEVEL_PROGRESS);
    if (slider == nullptr || LevelManager::currentLevel == nullptr) {
        return;
    }
    slider->maxValue = static_cast<float>(LevelManager::currentLevel->winsRequired);
    slider->SetValue(StoredWins());
}

void UiUtils::UpdateLevelProgress() {
    if (auto* slider = FindWidget<platform::UiSlider>(LEVEL_PROGRESS)) {
        // The maximum is not touched here, so SetLevelProgress has to have set it for this level.
        slider->StartTask(ChangeLevelProgressValue(slider, StoredWins()));
    }
}

platform::Task UiUtils::ChangeLevelProgressValue(platform::Ref<platform::UiSlider> slider,
                                                 float newValue) {
    if (!slider) {
        co_return;
    }
    const float startValue = slider->Value();
    const float duration = PROGRESS_DURATION;
    float pointInTime = 0;
    while (true) {
        // With a duration of 0.5, 0.25 seconds give t = 0.5, so a move from 2 to 4 wins shows 3.
        const float t = std::clamp(pointInTime / duration, 0.0f, 1.0f);
        slider->SetValue(startValue + (newValue - startValue) * t);
        pointInTime += platform::Time::DeltaTime();
        co_await platform::NextFrame{};
        // The slider may be gone after the wait, so the reference is tested again before the next
        // write.
        if (!slider || pointInTime > duration) {
            co_return;
        }
    }
}

void UiUtils::EnableHint() {
    SetHint(true);
}

void UiUtils::DisableHint() {
    SetHint(false);
}

}  // namespace sumcross
