/*
 * Advances the game one frame at a time and turns raw pointer state into press, drag and release
 * calls. The clock and input are published first, because the callbacks that follow read them. A
 * press gets its owner on its first frame, either the UI (uiHasPointer_) or one object
 * (pressTarget_), and keeps it across frames until release or a scene switch.
 */
#include "platform/core/Engine.h"

#include <glm/geometric.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

// Climbs from the hit object through its parents to the first one with a receiving component, so a
// child's collider can serve its parent's handler.
SceneObject* PointerReceiver(SceneObject* hit) {
    for (SceneObject* o = hit; o != nullptr; o = o->Parent()) {
        for (Component* c : o->Components()) {
            if (c->ReceivesPointer()) {
                return o;
            }
        }
    }
    return nullptr;
}

template <class Fn>
void ForEachPointerComponent(SceneObject* target, Fn&& fn) {
    for (Component* c : target->Components()) {
        if (c->IsAlive() && c->IsActiveAndEnabled() && c->ReceivesPointer()) {
            fn(*c);
        }
    }
}

}  // namespace

void Engine::RoutePointer(Scene& scene, const InputFrame& input) {
    const glm::vec2 screen = input.pointerPosition;
    if (input.pointerWentDown) {
        pressTarget_ = nullptr;
        uiHasPointer_ = capture_ != nullptr && capture_->PointerDown(scene, screen);
        pressPosition_ = screen;
        pressTravel_ = 0;
        if (!uiHasPointer_ && physics_ != nullptr) {
            if (Camera* camera = Camera::Main()) {
                const glm::vec3 world = camera->ScreenToWorldPoint({screen, 0});
                pressTarget_ = PointerReceiver(physics_->PickObject(scene, {world.x, world.y}));
            }
        }
        if (SceneObject* target = pressTarget_.Get()) {
            const PointerEvent event{screen, pressPosition_, 0};
            ForEachPointerComponent(target, [&](Component& c) { c.OnPointerDown(event); });
        }
        // The press frame sends no drag or release, even if the pointer is already up again; a
        // later frame that finds it up ends the press.
        return;
    }
    // Keeps the farthest distance reached, so a drag 30 pixels out and back still reports 30 and
    // does not look like a tap.
    pressTravel_ = std::max(pressTravel_, glm::distance(screen, pressPosition_));
    const PointerEvent event{screen, pressPosition_, pressTravel_};
    if (uiHasPointer_) {
        // Like a world press, a UI press also ends on a frame that finds the pointer up
        // without a release edge (a tap whose down and up fell into one frame).
        if (input.pointerWentUp || !input.pointerHeld) {
            uiHasPointer_ = false;
            capture_->PointerUp(scene, screen);
        } else {
            capture_->PointerDrag(scene, screen);
        }
        return;
    }
    SceneObject* target = pressTarget_.Get();
    if (target == nullptr) {
        return;
    }
    if (input.pointerWentUp || !input.pointerHeld) {
        pressTarget_ = nullptr;
        ForEachPointerComponent(target, [&](Component& c) { c.OnPointerUp(event); });
    } else {
        ForEachPointerComponent(target, [&](Component& c) { c.OnPointerDrag(event); });
    }
}

void Engine::RunFrame(float unscaledDelta, const InputFrame& input) {
    Time::BeginFrame(unscaledDelta);
    Input::SetFrame(input);
    Scene* scene = &SceneManager::ActiveScene();
    RoutePointer(*scene, input);

    physicsTimeDebt_ += Time::DeltaTime();
    int steps = 0;
    // The tolerance lets a debt that rounding left just under one step count as a full one. A game
    // delta of 0.05 s runs two steps and carries 0.01 s over.
    while (physicsTimeDebt_ >= Time::FixedDeltaTime - 1e-6) {
        physicsTimeDebt_ -= Time::FixedDeltaTime;
        // With a ninth step due, the rest of the debt is dropped: of 0.5 s, eight steps simulate
        // 0.16 s and the next frame starts without a backlog.
        if (steps++ >= MaxStepsPerFrame) {
            physicsTimeDebt_ = 0;
            break;
        }
        scene->RunFixedUpdates();
        if (physics_ != nullptr) {
            physics_->Step(*scene, Time::FixedDeltaTime);
        }
    }

    scene->RunUpdates();
    scene->RunTasks();
    scene->RunDelayedCalls();
    scene->FlushDestroyed();
    if (SceneManager::ApplyPendingLoad()) {
        // A press begun in the old scene must not send drags or a release into the new one.
        pressTarget_ = nullptr;
        uiHasPointer_ = false;
        scene = &SceneManager::ActiveScene();
    }
    if (renderer_ != nullptr) {
        renderer_->Render(*scene);
    }
}

}  // namespace platform
