#pragma once
// A short message at the bottom of the map ("Finish +1 first"): shown at once, gone after a
// moment with a short fade. Its object needs a UiElement and a UiLabel; it takes no presses.

#include <string>

#include "platform/core/Component.h"

namespace sumcross::content {

class MapToast : public platform::Component {
public:
    static constexpr float SHOWN_SECONDS = 1.8f;
    static constexpr float FADE_SECONDS = 0.3f;

    /// Shows `text` from now for SHOWN_SECONDS (replacing a message still shown).
    void Show(const std::string& text);
    bool IsShown() const { return remaining_ > 0; }

    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    float remaining_ = 0;
};

}  // namespace sumcross::content
