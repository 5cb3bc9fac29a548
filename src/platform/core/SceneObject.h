#pragma once
// A scene object: name, tag, active flag, transform, children in sibling order, components.
//
// Ownership: a scene owns its root objects, an object owns its children and its components.
// Everything else holds raw pointers (valid for the current frame) or Ref<T> (valid forever,
// null once destroyed). World space: x right, y up, z away from the camera (smaller z is nearer
// and drawn later). Rotations are unit quaternions; angles in the API are in degrees.

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;

class SceneObject final : public Trackable {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *scene_; }

    // --- Identity --------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer (0..31) of the object's colliders.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }

    // --- Active flags ----------------------------------------------------------------------
    /// The object's own flag, whatever its parents say.
    bool ActiveSelf() const { return activeSelf_; }
    /// True when the object and all its parents are active.
    bool ActiveInHierarchy() const;
    /// Switches the own flag; components of objects that become active (inactive) in the
    /// hierarchy get OnEnable (OnDisable), and deactivated components lose their frame tasks.
    void SetActive(bool active);

    // --- Transform (local) -----------------------------------------------------------------
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) { SetLocal(localPosition_, p); }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) { SetLocal(localRotation_, glm::normalize(q)); }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { SetLocal(localScale_, s); }

    // --- Transform (world, through the parent chain) ----------------------------------------
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    /// World scale as the product of the scales of the chain (exact without rotated skew).
    glm::vec3 LossyScale() const;
    /// Kept until the object or a parent moves (or the object changes parent), so asking
    /// every frame costs nothing while nothing moves.
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    /// Turns the object so its forward axis (0, 0, 1) points at `target`, with `up` as up.
    void LookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});
    /// Rotates position and orientation about the line through `point` along `axis`, by
    /// `degrees` in the right-hand sense (+90 about (0,0,1) turns (0,1,0) into (-1,0,0)).
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    // --- Hierarchy -------------------------------------------------------------------------
    SceneObject* Parent() const { return parent_; }
    /// Moves the object under `parent` (null: the scene's top level) as its last child. With
    /// `keepWorld`, world position, rotation and scale stay as they were.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const;
    /// The first direct child with that name, active or not; null when there is none.
    SceneObject* FindChild(std::string_view name) const;
    /// Position among the siblings (the scene's top level for a root object).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Direct children in sibling order (a copy: safe to change the hierarchy while walking).
    std::vector<SceneObject*> Children() const;

    // --- Components ------------------------------------------------------------------------
    /// Adds a component. On an object that is active in the hierarchy (outside scene building)
    /// it gets Awake and OnEnable at once.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->hasUpdate_ = HasOwnUpdate<T>();
        raw->hasFixedUpdate_ = HasOwnFixedUpdate<T>();
        Attach(std::move(owned), ComponentTypeOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsAlive()) {
                if (auto* t = c->As<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_) {
            if (c->IsAlive()) {
                if (auto* t = c->As<T>()) {
                    result.push_back(t);
                }
            }
        }
        return result;
    }
    /// Calls `fn` with each live component that is a T, in the order they were added, without
    /// copying the list: `fn` must not add or destroy components.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& c : components_) {
            if (c->IsAlive()) {
                if (T* t = c->template As<T>()) {
                    fn(*t);
                }
            }
        }
    }
    /// The component on this object or, failing that, on the nearest parent that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// The component on this object or the first one found below it (pre-order).
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// All live components, in the order they were added.
    std::vector<Component*> Components() const;
    /// The same into `out` (cleared first), for loops run every frame that keep one list.
    void ComponentsInto(std::vector<Component*>& out) const;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, ComponentTypeId type);
    std::vector<std::unique_ptr<SceneObject>>& SiblingList() const;
    /// Sets a part of the local transform; a value equal bit for bit changes nothing.
    template <class T>
    void SetLocal(T& part, const T& value) {
        if (std::memcmp(&part, &value, sizeof(T)) != 0) {
            part = value;
            Moved();
        }
    }
    /// The transform changed: the kept world matrices of the object and everything below it
    /// are stale.
    void Moved();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0, 0, 0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1, 1, 1};
    // LocalToWorld's last answer. Stale here means stale below: a child works its matrix out
    // through its parent's, so a kept one never sits under a stale one.
    mutable glm::mat4 world_{1};
    mutable bool worldKept_ = false;
    bool destroyPending_ = false;
    bool dying_ = false;  // its destruction has begun (its components' callbacks may be running)
};

}  // namespace platform
