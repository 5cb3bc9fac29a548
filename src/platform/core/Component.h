#pragma once
// Game logic attached to a scene object, with the engine's lifecycle callbacks.
//
// Callbacks (all on the main thread; see Engine.h for the frame order):
//   Awake        once, when the object is first active in the hierarchy after creation (for a
//                scene or template copy: after the whole tree exists, so lookups by name work)
//   OnEnable     when the component becomes enabled on an active object (right after Awake)
//   Start        once, right before the component's first Update
//   Update       every frame while enabled and active
//   FixedUpdate  every physics step (0.02 s of game time) while enabled and active
//   OnTriggerEnter / OnTriggerExit   after a physics step, for contacts of this object's colliders
//   OnPointerDown / OnPointerDrag / OnPointerUp   a press that began on this object's collider
//                (components that return true from ReceivesPointer); drag every later frame
//                while held, up when released wherever the pointer is
//   OnDisable    when disabled, deactivated or destroyed while enabled
//   OnDestroy    once, when the component or its object is destroyed
// A component may create, destroy, activate and reparent objects from any callback; destruction
// requested with Scene::Destroy happens at the end of the frame.

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {

class SceneObject;
class Collider2D;

/// What a trigger callback is told about the other side of a contact.
struct TriggerContact {
    SceneObject* otherObject = nullptr;   // the object that carries the other collider
    Collider2D* otherCollider = nullptr;  // may be null if that collider is already gone
    SceneObject* ownObject = nullptr;     // the object of this side's collider
};

/// What a pointer callback is told. Screen positions are in pixels, y up from the bottom.
struct PointerEvent {
    glm::vec2 screenPosition{0, 0};
    glm::vec2 pressScreenPosition{0, 0};
    /// Largest distance in pixels the pointer has been from the press point during this press.
    float maxTravel = 0;
};

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    bool Enabled() const { return enabled_; }
    /// Switching calls OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    /// This component as a T, or null; costs an integer compare (see ComponentType.h).
    template <class T>
    T* As() {
        return ComponentIs<T>(typeId_, *this) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* As() const {
        return ComponentIs<T>(typeId_, *this) ? static_cast<const T*>(this) : nullptr;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(const TriggerContact&) {}
    virtual void OnTriggerExit(const TriggerContact&) {}
    virtual bool ReceivesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- Frame tasks -----------------------------------------------------------------------
    /// Runs the task's first step now, then one step per frame (see Task.h). Ignored on a
    /// component that is not active and enabled.
    void StartTask(Task task);
    void StopAllTasks();
    int RunningTaskCount() const;

    // --- Delayed calls ---------------------------------------------------------------------
    /// Calls the method exposed under `method` after `seconds` of game time. An unknown name is
    /// logged as an error and nothing is scheduled. Dropped if the component is destroyed.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    /// Calls the method exposed under `method` now; false (and nothing called) when there is
    /// no such method. Animation events use it.
    bool CallMethod(std::string_view method);

protected:
    /// Makes a method callable by name (Invoke). Call it from the constructor.
    template <class C>
    void ExposeMethod(std::string name, void (C::*method)()) {
        C* self = static_cast<C*>(this);
        methods_.push_back({std::move(name), [self, method] { (self->*method)(); }});
    }

private:
    friend class SceneObject;
    friend class Scene;

    struct RunningTask {
        Task task;
        std::uint64_t startedFrame;
    };
    struct DelayedCall {
        std::string method;
        double dueTime;
    };
    const std::function<void()>* FindMethod(std::string_view name) const;
    void RunTasks(std::uint64_t frame, double gameTime);
    void RunDelayedCalls(double gameTime);

    SceneObject* object_ = nullptr;
    ComponentTypeId typeId_ = 0;  // its most derived class, set by SceneObject::AddComponent
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;   // OnEnable has run without a matching OnDisable
    bool dying_ = false;  // its destruction has begun (OnDisable/OnDestroy may be running)
    // Whether its class has its own Update / FixedUpdate (set by SceneObject::AddComponent):
    // the frame loops skip the others' empty callbacks.
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    bool listedForTasks_ = false;  // in its scene's list of components with frame tasks
    bool listedForCalls_ = false;  // in its scene's list of components with delayed calls
    std::uint64_t sequence_ = 0;   // creation order in its scene, from 1
    std::uint64_t taskGeneration_ = 0;
    std::vector<std::unique_ptr<RunningTask>> tasks_;
    std::vector<DelayedCall> delayed_;
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

/// Whether class T (or a class between it and Component) has its own Update / FixedUpdate:
/// &T::Update names Component's own function only where none does.
template <class T>
constexpr bool HasOwnUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T>
constexpr bool HasOwnFixedUpdate() {
    return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
}

}  // namespace platform
