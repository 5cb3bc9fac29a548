#pragma once
// A push button: its click handlers run when a press that began on it is released over it.
//
// Looks: the UiImage on the same object is its face, darkened while pressed. Switched off
// (SetEnabled(false)) it ignores presses and is drawn with the disabled look, children included.

#include <functional>
#include <vector>

#include "platform/ui/UiControl.h"

namespace platform {

class UiButton : public UiControl {
public:
    /// Handlers run in the order added. A handler may destroy the button or load a scene.
    void AddClickHandler(std::function<void()> handler);
    void RemoveAllClickHandlers() { handlers_.clear(); }
    /// Clicks from code, as a press and release would: nothing when not Interactable().
    void Click();

protected:
    void OnRelease(bool inside) override;

private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace platform
