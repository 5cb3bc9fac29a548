/*
 * Runs the wait protocol of frame tasks: an awaitable records in the coroutine's promise what to
 * wait for, ReadyToResume tests that record against the clocks passed in, and Resume clears it and
 * runs the next step.
 */
#include "platform/core/Task.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

void Task::promise_type::unhandled_exception() {
    // A task that throws ends; the frame goes on.
    try {
        // Rethrowing recovers the exception's type; once a handler returns, the coroutine reaches
        // its final suspend point and Done() is true.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError(std::string("Frame task ended by an exception: ") + e.what());
    } catch (...) {
        LogError("Frame task ended by an unknown exception");
    }
}

bool Task::ReadyToResume(std::uint64_t frame, double gameTime) const {
    if (Done()) {
        return false;
    }
    const promise_type& p = handle_.promise();
    switch (p.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return frame >= p.resumeFrame;
        case WaitKind::GameSeconds:
            return gameTime >= p.resumeTime;
    }
    return true;
}

void Task::Resume() {
    if (!Done()) {
        // Cleared before resuming, because the body's next co_await writes its new wait during
        // resume() and clearing later would wipe it.
        handle_.promise().wait = WaitKind::None;
        handle_.resume();
    }
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = Task::WaitKind::NextFrame;
    h.promise().resumeFrame = Time::FrameCount() + 1;
}

void WaitForSeconds::await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = Task::WaitKind::GameSeconds;
    h.promise().resumeTime = Time::GameTime() + seconds;
}

}  // namespace platform
