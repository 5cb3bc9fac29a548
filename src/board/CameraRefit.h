#pragma once
// Fits the puzzle camera again whenever the screen changes size (a resized window, a turned
// phone), with the same fit the board got at entry, so the board is never cut off.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace sumcross {

class CameraRefit : public platform::Component {
public:
    void Start() override;
    void Update() override;

private:
    glm::ivec2 fittedFor_{0, 0};  // screen pixels of the last fit
};

}  // namespace sumcross
