/*
 * Keeps a component's enabled state in step with its callbacks and runs its frame tasks and
 * delayed calls. StartTask and Invoke store the work here and register the component with its
 * scene; RunTasks and RunDelayedCalls later advance it with the frame number and game time they
 * are given. Any of these steps can run game code that stops tasks, schedules more work or
 * destroys the component, so the loops recheck their state after each call.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

ComponentTypeId component_type::Next() {
    static ComponentTypeId last = 0;
    // The first id is 1, which leaves 0 free to mean a component without one.
    return ++last;
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    if (object_ != nullptr) {
        object_->GetScene().StructureChanged();
    }
    enabled_ = enabled;
    // Before Awake, or while the scene is being built, only the flag changes and no callback runs.
    if (object_ == nullptr || !awoken_ || object_->GetScene().IsBuilding()) {
        return;
    }
    if (enabled_ && !live_ && object_->ActiveInHierarchy()) {
        // Set before the callback, so that an OnEnable which disables its own component finds
        // live_ true and gets the matching OnDisable.
        live_ = true;
        OnEnable();
    } else if (!enabled_ && live_) {
        live_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && object_ != nullptr && object_->ActiveInHierarchy();
}

void Component::StartTask(Task task) {
    if (!task.Valid()) {
        return;
    }
    if (!IsAlive() || object_ == nullptr || !object_->ActiveInHierarchy()) {
        LogWarning("A frame task was not started: its object '" +
                   (object_ ? object_->Name() : std::string("?")) + "' is not active");
        return;
    }
    // Stored before its first step, so a task that stops its component's tasks during that step is
    // found in the list and kept until the frame ends. The frame number keeps RunTasks from giving
    // it a second step in the same frame.
    tasks_.push_back(
        std::make_unique<RunningTask>(RunningTask{std::move(task), Time::FrameCount()}));
    object_->GetScene().Track(this, &Component::listedForTasks_);
    RunningTask* entry = tasks_.back().get();
    entry->task.Resume();
}

void Component::StopAllTasks() {
    if (tasks_.empty()) {
        return;
    }
    // A task may stop its own component's tasks while it runs: its frame must outlive this
    // call, so the tasks are released at the end of the frame.
    Scene& scene = object_->GetScene();
    for (auto& t : tasks_) {
        scene.deadTasks_.push_back(std::move(t));
    }
    tasks_.clear();
    // Tells a RunTasks loop further up the call stack that its list was emptied, even if new tasks
    // have been added since.
    ++taskGeneration_;
}

int Component::RunningTaskCount() const {
    // Finished tasks stay in the list until RunTasks sweeps them, so they are left out of the
    // count.
    return static_cast<int>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->task.Done(); }));
}

void Component::RunTasks(std::uint64_t frame, double gameTime) {
    const std::uint64_t generation = taskGeneration_;
    // Walks by index because a step may start another task and make the vector reallocate. The new
    // task is reached by this same loop but skipped if it started in this frame.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RunningTask* entry = tasks_[i].get();
        if (entry->startedFrame == frame || !entry->task.ReadyToResume(frame, gameTime)) {
            continue;
        }
        entry->task.Resume();
        if (!IsAlive() || generation != taskGeneration_) {
            return;  // the step destroyed or deactivated its own component
        }
    }
    // Swept only after the loop, so no index shifts while tasks are running.
    std::erase_if(tasks_, [](const auto& t) { return t->task.Done(); });
}

const std::function<void()>* Component::FindMethod(std::string_view name) const {
    for (const auto& [methodName, call] : methods_) {
        if (methodName == name) {
            return &call;
        }
    }
    return nullptr;
}

void Component::Invoke(std::string_view method, float seconds) {
    if (FindMethod(method) == nullptr) {
        LogError("Invoke: no method named '" + std::string(method) + "' on a component of '" +
                 (object_ ? object_->Name() : std::string("?")) + "'");
        return;
    }
    // Invoked at game time 10.0 with 0.5 seconds, the call is due at the first run whose game time
    // is 10.5 or more.
    delayed_.push_back({std::string(method), Time::GameTime() + seconds});
    if (object_ != nullptr) {
        object_->GetScene().Track(this, &Component::listedForCalls_);
    }
}

void Component::CancelInvoke() {
    delayed_.clear();
}

bool Component::IsInvoking(std::string_view method) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&](const DelayedCall& d) { return d.method == method; });
}

bool Component::CallMethod(std::string_view method) {
    if (const auto* call = FindMethod(method)) {
        (*call)();
        return true;
    }
    return false;
}

void Component::RunDelayedCalls(double gameTime) {
    if (delayed_.empty()) {
        return;
    }
    // Due calls are taken out before any runs, since a method may call Invoke and change delayed_.
    // One that schedules itself again with 0 seconds therefore waits for the next run instead of
    // looping here.
    std::vector<std::string> due;
    std::erase_if(delayed_, [&](const DelayedCall& d) {
        if (d.dueTime <= gameTime) {
            due.push_back(d.method);
            return true;
        }
        return false;
    });
    for (const std::string& method : due) {
        // An earlier call in this batch may have destroyed the component; the remaining ones are
        // then dropped.
        if (!IsAlive()) {
            return;
        }
        if (const auto* call = FindMethod(method)) {
            (*call)();
        }
    }
}

}  // namespace platform
