#pragma once
// Base of the widgets that take presses (button, toggle, slider).
//
// The UiSystem hands a press to the control hit first and then keeps the rest of that press on
// it: drags while held, one release wherever the pointer is. A control whose component is
// switched off (SetEnabled(false)) stays on screen with the disabled look, ignores presses and
// still keeps them from reaching the world below.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/UiRect.h"

namespace platform {

class UiControl : public Component {
public:
    /// True when a press would act now: the component is on and its object active.
    virtual bool Interactable() const { return IsActiveAndEnabled(); }
    /// True while a press that began on this control is held with the pointer over it.
    bool IsPressed() const { return held_ && over_; }

protected:
    friend class UiSystem;
    /// `rect` is the control's screen rect now; `screen` the pointer, pixels, y up.
    virtual void OnPress(glm::vec2 /*screen*/, const UiRect& /*rect*/) {}
    virtual void OnDragTo(glm::vec2 /*screen*/, const UiRect& /*rect*/) {}
    /// `inside`: the pointer was released over the control (its rect at release time).
    virtual void OnRelease(bool /*inside*/) {}

private:
    bool held_ = false;
    bool over_ = false;
};

}  // namespace platform
