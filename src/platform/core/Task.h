#pragma once
// Frame tasks: C++20 coroutines that run one step per frame on a component.
//
//   platform::Task Fade(Ref<TextMesh> text) {
//       for (float t = 0; t < 1; t += platform::Time::DeltaTime()) {
//           if (!text) co_return;          // targets may die between steps: check every resume
//           ...
//           co_await platform::NextFrame{};
//       }
//   }
//   component->StartTask(Fade(text));     // the first step runs at once, inside StartTask
//
// A task ends when its body returns, when its component is destroyed, or when the component's
// object is deactivated. Awaitables: NextFrame (the task phase of the next frame, whatever the
// time scale), WaitForSeconds (game time: held while the time scale is 0).

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace platform {

class Task {
public:
    enum class WaitKind { None, NextFrame, GameSeconds };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::uint64_t resumeFrame = 0;  // NextFrame: first frame count at which to resume
        double resumeTime = 0;          // GameSeconds: game time at which to resume

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    /// True when the task waits for nothing that has not happened yet.
    bool ReadyToResume(std::uint64_t frame, double gameTime) const;
    /// Runs the task up to its next co_await (or its end).
    void Resume();

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// Resumes the task in the next frame's task phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes the task once `seconds` of game time have passed.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform
