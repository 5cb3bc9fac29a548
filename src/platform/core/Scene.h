#pragma once
// A scene: the tree of scene objects that is on screen now, and the lifecycle driver for them.
//
// Searches see active objects only and return them in the scene's own order, which is the order
// of creation. Destroy() takes effect at the end of the frame; DestroyImmediate() removes the
// object from the scene at once (its memory is released at the end of the frame, so a callback
// may destroy its own object safely).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Destroys every object (OnDisable, OnDestroy); the scene is empty afterwards.
    void Unload();
    /// Unique for the run: tells a freshly loaded scene from an older one at the same address.
    std::uint64_t Id() const { return id_; }

    /// Creates an empty object at the top level, or as the last child of `parent` (local
    /// placement identity).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

    /// While building (nested calls allowed), new components get no callbacks; when the
    /// outermost build ends, every object built that is active in the hierarchy gets Awake
    /// and OnEnable for its components, in creation order.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    // --- Searches (active objects only, creation order) ------------------------------------
    SceneObject* Find(std::string_view name) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> result;
        for (SceneObject* o : objects_) {
            if (o->ActiveInHierarchy()) {
                for (T* t : o->GetComponents<T>()) {
                    result.push_back(t);
                }
            }
        }
        return result;
    }
    template <class T>
    T* FindObjectOfType() const {
        for (SceneObject* o : objects_) {
            if (o->ActiveInHierarchy()) {
                if (T* t = o->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    /// Every live object, active or not, in creation order.
    const std::vector<SceneObject*>& AllObjects() const { return objects_; }
    /// How many objects were ever created in the scene: a change means new objects, even in a
    /// frame that destroyed as many (which leaves AllObjects() the same size).
    std::uint64_t ObjectsCreated() const { return objectsCreated_; }
    /// Counts changes to what is in the scene and shown: objects made, destroyed, (de)activated,
    /// moved to another parent or place among their siblings, retagged, components added,
    /// destroyed or switched on or off. Layout that depends only
    /// on these (and on the screen and camera) need not be worked out again while it stays.
    std::uint64_t StructureVersion() const { return structureVersion_; }
    /// Top-level objects in sibling order.
    std::vector<SceneObject*> Roots() const;

    // --- Destruction -----------------------------------------------------------------------
    void Destroy(SceneObject* object);
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);

    // --- What may change the scene without input -------------------------------------------
    /// True while a live, active component has a frame task running (a tween, a glide...).
    bool HasRunningTasks() const;
    /// Game time at which the earliest delayed call is due, if any is waiting.
    std::optional<double> NextDelayedCallTime() const;

    // --- Driven by the engine, in this order each frame ------------------------------------
    void RunFixedUpdates();
    void RunUpdates();  // pending Starts first, then every Update
    void RunTasks();
    void RunDelayedCalls();
    void FlushDestroyed();  // pending destructions, then release of destroyed memory

private:
    friend class SceneObject;
    friend class Component;

    void Awaken(SceneObject* root);              // Awake + OnEnable over an activated subtree
    void AwakenComponents(SceneObject* object);  // the same for one object's components
    void AwakenComponent(Component* component);  // the same for one component
    void Deactivate(SceneObject* root);
    void Register(SceneObject* object) {
        objects_.push_back(object);
        ++objectsCreated_;
        ++structureVersion_;
    }
    void StructureChanged() { ++structureVersion_; }
    void Register(Component* component);
    /// Puts a component that now has frame tasks (or delayed calls) on that list, in creation
    /// order, once: `listed` is its flag for the list.
    void Track(Component* component, bool Component::*listed);
    /// Drops destroyed components from every list.
    void ForgetDead();
    void Kill(Component* component);
    void KillTree(SceneObject* object);
    /// Into `out` (cleared first), in creation order: the live components that a frame loop
    /// has to call, those not started yet and those of `withCallback` (the ones whose class
    /// has the loop's callback).
    void CallableComponentsInto(std::vector<Component*>& out,
                                const std::vector<Component*>& withCallback);

    std::string name_;
    std::uint64_t id_;
    std::uint64_t objectsCreated_ = 0;
    std::uint64_t structureVersion_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<SceneObject*> objects_;   // creation order
    std::vector<Component*> components_;  // creation order; destroyed ones are removed
    std::uint64_t componentsMade_ = 0;
    // Parts of components_, in creation order too, so the frame loops do not scan them all:
    // those not started yet (some of them never live), those with an Update or FixedUpdate of
    // their own, and those that had frame tasks or delayed calls (until they have none).
    std::vector<Component*> unstarted_;
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> withTasks_;
    std::vector<Component*> withCalls_;
    std::vector<Ref<SceneObject>> pendingAwake_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<Component::RunningTask>> deadTasks_;
    std::vector<Component*> callScratch_;  // the frame loops' list, kept across frames
    // The last answers of FindAllWithTag, each for the structure it was found in.
    struct TagSearch {
        std::string tag;
        std::uint64_t structure;
        std::vector<SceneObject*> found;
    };
    mutable std::vector<TagSearch> tagSearches_;
    int buildDepth_ = 0;
    bool tearingDown_ = false;
};

}  // namespace platform
