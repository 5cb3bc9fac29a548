#include "platform/ui/UiButton.h"

namespace platform {

void UiButton::AddClickHandler(std::function<void()> handler) {
    if (handler) {
        handlers_.push_back(std::move(handler));
    }
}

void UiButton::Click() {
    if (!Interactable()) {
        return;
    }
    // A handler may add handlers or destroy the button: run a copy.
    const std::vector<std::function<void()>> handlers = handlers_;
    for (const auto& h : handlers) {
        h();
    }
}

void UiButton::OnRelease(bool inside) {
    if (inside) {
        Click();
    }
}

}  // namespace platform
