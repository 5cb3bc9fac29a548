#include "board/CameraRefit.h"

#include "board/MathLoader.h"
#include "platform/core/Screen.h"

namespace sumcross {

namespace {
glm::ivec2 ScreenNow() {
    return {platform::Screen::Width(), platform::Screen::Height()};
}
}  // namespace

void CameraRefit::Start() {
    // The entry has just fitted the camera for this size.
    fittedFor_ = ScreenNow();
}

void CameraRefit::Update() {
    const bool changed = ScreenNow() != fittedFor_;
    if (!changed && !againNextFrame_) {
        return;
    }
    againNextFrame_ = changed;
    fittedFor_ = ScreenNow();
    MathLoader::AdjustCamera();
}

}  // namespace sumcross
