#pragma once
// A horizontal slider (or, not interactable, a progress bar): a value between a minimum and a
// maximum, drawn as a track over the whole rect, a fill from the left edge to the value, and
// an optional round knob at the end of the fill.
//
// The value is always kept within [minValue, maxValue]: SetValue clamps, and Value() clamps
// again against the current bounds, so lowering maxValue later also lowers the value read.
// Dragging sets the value from the pointer's x along the rect (only when `interactable`).
// Switched off (SetEnabled(false)) it ignores presses and looks disabled.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/UiControl.h"

namespace platform {

class UiSlider final : public UiControl {
public:
    float minValue = 0;
    float maxValue = 1;
    /// False: presses are taken (they do not reach the world) but do not move the value.
    bool interactable = true;

    std::string trackSprite = "sliderTrack";
    std::string fillSprite = "sliderFill";
    std::string knobSprite = "sliderKnob";
    Color trackColor{1, 1, 1, 0.35f};
    Color fillColor = Color::White();
    Color knobColor = Color::White();
    float knobSize = 0;  // diameter in points; 0 draws no knob

    /// The value clamped to the current bounds.
    float Value() const;
    /// Clamps and stores; the handlers run when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// Where the value lies between the bounds, 0..1 (0 when the bounds are equal).
    float NormalizedValue() const;
    void AddValueChangedHandler(std::function<void(float)> handler);
    void RemoveAllValueChangedHandlers() { handlers_.clear(); }

    bool Interactable() const override { return interactable && UiControl::Interactable(); }

protected:
    void OnPress(glm::vec2 screen, const UiRect& rect) override;
    void OnDragTo(glm::vec2 screen, const UiRect& rect) override;

private:
    float Clamp(float v) const;
    void FollowPointer(glm::vec2 screen, const UiRect& rect);

    float value_ = 0;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace platform
