#include "platform/core/Time.h"

namespace platform {

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) {
        unscaledDelta = 0;
    }
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    gameTime_ = 0;
    unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
}

}  // namespace platform
