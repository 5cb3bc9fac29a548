#include "ui/UiUtils.h"

#include <algorithm>

#include "game/LevelDef.h"
#include "game/LevelManager.h"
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
        const float t = std::clamp(pointInTime / duration, 0.0f, 1.0f);
        slider->SetValue(startValue + (newValue - startValue) * t);
        pointInTime += platform::Time::DeltaTime();
        co_await platform::NextFrame{};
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
