/*
 * Keeps a clamped number and tells handlers when it changes. Presses and drags both go through
 * FollowPointer, which turns the pointer's x into a value and hands it to SetValue, so they notify
 * just as code does.
 */
#include "platform/ui/UiSlider.h"

#include <algorithm>

namespace platform {

float UiSlider::Clamp(float v) const {
    // Bounds set in either order still make a range.
    return std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float UiSlider::Value() const {
    return Clamp(value_);
}

void UiSlider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compares stored values, not Value(). At 1 with bounds 0 to 1, SetValue(5) stores 1 again and
    // no handler runs.
    if (value_ == before) {
        return;
    }
    // A handler may add or clear handlers, which would break a loop over `handlers_` itself, so a
    // copy is run.
    const std::vector<std::function<void(float)>> handlers = handlers_;
    for (const auto& h : handlers) {
        h(value_);
    }
}

void UiSlider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
}

float UiSlider::NormalizedValue() const {
    if (maxValue == minValue) {
        return 0;
    }
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void UiSlider::AddValueChangedHandler(std::function<void(float)> handler) {
    if (handler) {
        handlers_.push_back(std::move(handler));
    }
}

void UiSlider::OnPress(glm::vec2 screen, const UiRect& rect) {
    FollowPointer(screen, rect);
}

void UiSlider::OnDragTo(glm::vec2 screen, const UiRect& rect) {
    FollowPointer(screen, rect);
}

void UiSlider::FollowPointer(glm::vec2 screen, const UiRect& rect) {
    if (!Interactable() || rect.Width() <= 0) {
        return;
    }
    const float t = std::clamp((screen.x - rect.min.x) / rect.Width(), 0.0f, 1.0f);
    // Also holds for reversed bounds: from 10 to 0, a quarter of the way along gives 7.5.
    SetValue(minValue + t * (maxValue - minValue));
}

}  // namespace platform
