/*
 * Runs the toast on one countdown: Show refills it, Update drains it by unscaled time and derives
 * the opacity from what is left.
 */
#include "content/MapToast.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiLabel.h"

namespace sumcross::content {

void MapToast::Awake() {
    SetAlpha(0);
}

void MapToast::Show(const std::string& text) {
    if (auto* label = Object().GetComponentInChildren<platform::UiLabel>()) {
        label->text = text;
    }
    remaining_ = SHOWN_SECONDS;
    SetAlpha(1);
}

void MapToast::Update() {
    if (remaining_ <= 0) {
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - platform::Time::UnscaledDeltaTime());
    // Stays at 1 until 0.3 s are left, then falls in step with the time: 0.15 s left gives 0.5.
    SetAlpha(std::min(1.0f, remaining_ / FADE_SECONDS));
    if (remaining_ > 0) {
        // During the fade this asks for 0, so each step is drawn.
        platform::Time::WakeWithin(std::max(0.0f, remaining_ - FADE_SECONDS));  // the fade's start
    }
}

void MapToast::SetAlpha(float alpha) {
    if (auto* element = Object().GetComponent<platform::UiElement>()) {
        element->alpha = alpha;
    }
}

}  // namespace sumcross::content
