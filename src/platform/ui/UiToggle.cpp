/*
 * Keeps the on/off state and mirrors it to the checkmark; a release over the toggle goes through
 * SetIsOn, so it shares the change check that guards the handlers.
 */
#include "platform/ui/UiToggle.h"

#include "platform/core/SceneObject.h"

namespace platform {

void UiToggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // A copy is walked, so a handler may add or clear handlers without breaking this loop.
    const std::vector<std::function<void(bool)>> handlers = handlers_;
    for (const auto& h : handlers) {
        h(on);
    }
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void UiToggle::AddValueChangedHandler(std::function<void(bool)> handler) {
    if (handler) {
        handlers_.push_back(std::move(handler));
    }
}

void UiToggle::Awake() {
    ShowState();
}

void UiToggle::OnRelease(bool inside) {
    if (inside && Interactable()) {
        SetIsOn(!isOn_);
    }
}

void UiToggle::ShowState() {
    if (SceneObject* mark = checkmark.Get()) {
        mark->SetActive(isOn_);
    }
}

}  // namespace platform
