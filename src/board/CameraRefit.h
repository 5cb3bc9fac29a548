#pragma once
// Fits the puzzle camera again whenever the screen changes size (a resized window, a turned
// phone), with the same fit the board got at entry, so the board is never cut off. The HUD is
// laid out again in the same frame, after this component's turn, so the fit runs once more in
// the frame after the change, against the HUD's new areas.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace sumcross {

class CameraRefit : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    glm::ivec2 fittedFor_{0, 0};  // screen pixels of the last fit
    bool againNextFrame_ = false;
};

}  // namespace sumcross
