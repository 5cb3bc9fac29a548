/*
 * Advances the clocks: BeginFrame adds each frame's delta to the running totals, while RealTime
 * reads a steady clock that the frames do not touch.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;
// When the clocks last started; process-wide like the clocks themselves.
Clock::time_point realStart = Clock::now();
}  // namespace

double Time::RealTime() {
    return std::chrono::duration<double>(Clock::now() - realStart).count();
}

void Time::WakeWithin(double unscaledSeconds) {
    const double at = unscaledTime_ + std::max(unscaledSeconds, 0.0);
    // The earliest request wins: at unscaled time 10, calls with 0.5 and 2 leave 10.5.
    wakeAt_ = wakeAt_ ? std::min(*wakeAt_, at) : at;
}

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) {
        unscaledDelta = 0;
    }
    unscaledDeltaTime_ = unscaledDelta;
    // At scale 0.5 a 0.1 s frame adds 0.05 s of game time; a later SetTimeScale counts from the
    // next frame.
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    gameTime_ += deltaTime_;
    ++frameCount_;
    wakeAt_.reset();
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    gameTime_ = 0;
    unscaledTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    wakeAt_.reset();
    realStart = Clock::now();
}

}  // namespace platform
