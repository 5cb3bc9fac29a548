#pragma once
// The engine's frame loop, and the contract every component can rely on.
//
// == Frame order (Engine::RunFrame) ==
//  1. Time      advance the clocks (game delta = real delta × time scale).
//  2. Input     publish the frame's input; route the pointer: a press goes first to the UI
//               (screen-space widgets); a press that no widget takes is hit-tested against the
//               2D physics world and delivered as OnPointerDown to the nearest object (itself or
//               a parent) whose components receive pointer events; that object then gets
//               OnPointerDrag every later frame while the pointer is held and OnPointerUp when
//               it is released, wherever the pointer is.
//  3. Physics   as many fixed steps of 0.02 s as game time allows (none at time scale 0); each
//               step: FixedUpdate callbacks, the physics world step, body positions written
//               back to transforms, then the trigger contacts reported during the step are
//               delivered (OnTriggerEnter / OnTriggerExit) in the order they were reported.
//  4. Update    pending Start callbacks, then Update on every live component (creation order).
//  5. Tasks     frame tasks resume (each at most once per frame; not in the frame they began).
//  6. Delayed   delayed calls whose game time has come.
//  7. Destroy   objects and components destroyed with Scene::Destroy go, then a requested scene
//               switch happens (see SceneManager.h).
//  8. Draw      the renderer draws the scene, if one is attached.
//
// == Lifecycle == see Component.h. Objects of a scene or template copy are all created before
// any Awake runs; the scene-loaded event comes after every Awake/OnEnable of the new scene and
// before its first Update.
//
// == What a callback may do == anything to the scene: create, destroy (deferred or at once),
// activate, reparent, start tasks, load a scene (deferred to step 7). The physics world is never
// changed inside its own step: contacts are buffered and delivered after it.
//
// Everything runs on the main thread. There are no locks.

#include <glm/vec2.hpp>

#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;
class SceneObject;

/// The 2D physics world as the frame loop sees it.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    /// One fixed step of the scene's world, including write-back and trigger delivery.
    virtual void Step(Scene& scene, float dt) = 0;
    /// The object whose collider is under the world point (the nearest by depth), or null.
    virtual SceneObject* PickObject(Scene& scene, glm::vec2 worldPoint) = 0;
};

/// Screen-space widgets as the frame loop sees them.
class PointerCapture {
public:
    virtual ~PointerCapture() = default;
    /// True when a widget takes the press; it then gets the rest of this press.
    virtual bool PointerDown(Scene& scene, glm::vec2 screen) = 0;
    virtual void PointerDrag(Scene& scene, glm::vec2 screen) = 0;
    virtual void PointerUp(Scene& scene, glm::vec2 screen) = 0;
};

/// Draws a frame.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void Render(Scene& scene) = 0;
};

class Engine {
public:
    /// The systems are observed, not owned; set them before the first frame.
    void SetPhysics(PhysicsSystem* physics) { physics_ = physics; }
    void SetPointerCapture(PointerCapture* capture) { capture_ = capture; }
    void SetRenderer(FrameRenderer* renderer) { renderer_ = renderer; }

    /// Runs one frame that lasted `unscaledDelta` real seconds.
    void RunFrame(float unscaledDelta, const InputFrame& input);

    /// Largest number of physics steps one frame may run (a long frame slows physics down
    /// rather than stalling the game).
    static constexpr int MaxStepsPerFrame = 8;

private:
    void RoutePointer(Scene& scene, const InputFrame& input);

    PhysicsSystem* physics_ = nullptr;
    PointerCapture* capture_ = nullptr;
    FrameRenderer* renderer_ = nullptr;
    double physicsTimeDebt_ = 0;
    bool uiHasPointer_ = false;
    Ref<SceneObject> pressTarget_;
    glm::vec2 pressPosition_{0, 0};
    float pressTravel_ = 0;
};

}  // namespace platform
