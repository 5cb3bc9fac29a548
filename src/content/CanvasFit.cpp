/*
 * Scales a widget root down on a small screen and enlarges its rect by the inverse amount, so the
 * scaled root still spans the screen.
 */
#include "content/CanvasFit.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiElement.h"

namespace sumcross::content {

float CanvasFit::ScaleForScreen() {
    const float density = platform::Screen::Density();
    const float width = static_cast<float>(platform::Screen::Width()) / density;
    const float height = static_cast<float>(platform::Screen::Height()) / density;
    return std::min({1.0f, width / DESIGN_WIDTH, height / DESIGN_HEIGHT});
}

void CanvasFit::Fit() {
    auto* element = Object().GetComponent<platform::UiElement>();
    if (element == nullptr) {
        return;
    }
    const float s = ScaleForScreen();
    // The rect is (screen + size × density) × scale: this size makes it the screen again.
    const glm::vec2 screenPoints = glm::vec2(static_cast<float>(platform::Screen::Width()),
                                             static_cast<float>(platform::Screen::Height())) /
                                   platform::Screen::Density();
    element->Stretch();
    // On 360 × 800 points s is 360 / 420 = 0.857, so the width gains 60 points and (360 + 60) ×
    // 0.857 gives 360 again; at s = 1 nothing is added.
    element->size = screenPoints * (1 / s - 1);
    Object().SetLocalScale({s, s, 1});
}

}  // namespace sumcross::content
