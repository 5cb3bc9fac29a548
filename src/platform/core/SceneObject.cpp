/*
 * Implements a node of the scene tree: its activity, placement, position among siblings and
 * components. Placement is stored relative to the parent, and world values are derived by going up
 * the chain, with the world matrix kept until something above or at the node moves. Changes to
 * activity or parent compare the state in the hierarchy before and after, then have the scene run
 * the matching callbacks, or queue the object while a build is under way. A parent owns its
 * children, and the scene owns the top level.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetTag(std::string tag) {
    if (tag != tag_) {
        tag_ = std::move(tag);
        scene_->StructureChanged();  // tag searches are kept until the structure changes
    }
}

bool SceneObject::ActiveInHierarchy() const {
    // One inactive ancestor is enough to make the whole subtree inactive.
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return IsAlive();
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Under an inactive parent both values are false, so only the flag changes and no callbacks
    // run.
    const bool was = ActiveInHierarchy();
    activeSelf_ = active;
    const bool now = ActiveInHierarchy();
    // Raised before the callbacks, so a tag search made from one of them does not get an outdated
    // answer.
    scene_->StructureChanged();
    if (scene_->IsBuilding()) {
        if (now) {
            scene_->pendingAwake_.push_back(this);
        }
        return;
    }
    if (was && !now) {
        scene_->Deactivate(this);
    } else if (!was && now) {
        scene_->Awaken(this);
    }
}

glm::mat4 SceneObject::LocalToWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0). Computing a child also fills in its
    // ancestors' matrices, so a kept matrix implies kept ones above it; Moved relies on this to
    // stop early.
    if (!worldKept_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                          glm::toMat4(localRotation_) * glm::scale(glm::mat4(1), localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldKept_ = true;
    }
    return world_;
}

void SceneObject::Moved() {
    if (!worldKept_) {
        return;  // stale already, and so is everything below
    }
    worldKept_ = false;
    for (const auto& child : children_) {
        child->Moved();
    }
}

glm::mat4 SceneObject::WorldToLocal() const {
    // Needs non-zero scales along the whole chain, as a flattened matrix has no inverse.
    return glm::inverse(LocalToWorld());
}

glm::vec3 SceneObject::Position() const {
    // Uses the parent's matrix only, so the object's own need not be rebuilt after a move.
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1))
                   : localPosition_;
}

void SceneObject::SetPosition(glm::vec3 world) {
    SetLocal(localPosition_,
             parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(world, 1)) : world);
}

glm::quat SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(glm::quat world) {
    // Takes the parent's rotation out: under a parent turned by 30 degrees, a world turn of 90
    // about the same axis is stored as 60. Normalising keeps rounding errors from building up.
    SetLocal(localRotation_,
             glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world));
}

glm::vec3 SceneObject::LossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is exact only when no rotated child sits
    // under an unevenly scaled parent.
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1));
}

glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1));
}

void SceneObject::LookAt(glm::vec3 target, glm::vec3 up) {
    glm::vec3 forward = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(forward) < 1e-6f) {
        return;
    }
    forward = glm::normalize(forward);
    glm::vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along `up`: any right axis perpendicular to it will do.
        right = glm::cross(glm::vec3(1, 0, 0), forward);
        // The x axis fails as a helper when forward lies along it; z is then perpendicular to
        // forward.
        if (glm::length(right) < 1e-6f) {
            right = glm::cross(glm::vec3(0, 0, 1), forward);
        }
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    // The columns are the images of x, y and z, so local +z faces the target. With forward (0,0,1)
    // and up (0,1,0), right is (1,0,0) and the rotation is the identity.
    SetRotation(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

void SceneObject::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    if (glm::length(axis) < 1e-9f) {
        return;
    }
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the point: 90 degrees about z around (1,0,0) takes (3,0,0) to (1,2,0),
    // as the offset (2,0,0) becomes (0,2,0). The object's own rotation then turns by the same
    // amount.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A destroyed object is out of its sibling list already, and a child moved under a
    // destroyed parent would be freed with it without ever being destroyed itself.
    if (!IsAlive() || dying_ || (parent != nullptr && (!parent->IsAlive() || parent->dying_))) {
        LogError("SetParent: '" + name_ + "' or its new parent has been destroyed");
        return;
    }
    scene_->StructureChanged();
    if (parent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Walks up from the new parent; meeting this object on the way means the move would close a
    // loop and cut the subtree off from the scene.
    for (SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            LogError("SetParent: '" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    }
    if (parent != nullptr && &parent->GetScene() != scene_) {
        LogError("SetParent: '" + name_ + "' and its new parent belong to different scenes");
        return;
    }
    // Read before the move, since all of these depend on the current parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = ActiveInHierarchy();

    auto& from = SiblingList();
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is held here between the two lists; erasing the entry then frees nothing.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    // parent_ has changed, so SiblingList() now names the new parent's list, or the scene's roots
    // for null.
    SiblingList().push_back(std::move(self));
    Moved();

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 6 under a parent of scale 2 is stored as 3. An axis on which the
        // parent's scale is 0 gets 0, which avoids dividing by zero.
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
        SetLocal(localScale_, glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                        parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                        parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    }
    const bool isActive = ActiveInHierarchy();
    if (scene_->IsBuilding()) {
        if (isActive) {
            scene_->pendingAwake_.push_back(this);
        }
    } else if (wasActive && !isActive) {
        scene_->Deactivate(this);
    } else if (!wasActive && isActive) {
        scene_->Awaken(this);
    }
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    // Looks at direct children only, inactive ones included; the first in sibling order wins.
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

int SceneObject::SiblingIndex() const {
    const auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int current = SiblingIndex();
    // An object already taken out of its sibling list has no place to change.
    if (current < 0) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) {
        return;
    }
    scene_->StructureChanged();  // the tree order is the draw order of equals
    std::unique_ptr<SceneObject> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final position: moving A to 2 in A B C D leaves B C D after the erase, then
    // gives B C A D.
    list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1);
}

std::vector<SceneObject*> SceneObject::Children() const {
    // A copy, so callers can run callbacks that add, remove or reorder children while they walk
    // it.
    std::vector<SceneObject*> result;
    result.reserve(children_.size());
    for (const auto& child : children_) {
        result.push_back(child.get());
    }
    return result;
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> result;
    ComponentsInto(result);
    return result;
}

void SceneObject::ComponentsInto(std::vector<Component*>& out) const {
    out.clear();
    out.reserve(components_.size());  // one allocation at most: this runs for every object awoken
    for (const auto& c : components_) {
        if (c->IsAlive()) {
            out.push_back(c.get());
        }
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component, ComponentTypeId type) {
    Component* raw = component.get();
    // The owner must be set before registering and awakening, as both callbacks and the scene's
    // checks go through object_.
    raw->object_ = this;
    raw->typeId_ = type;
    components_.push_back(std::move(component));
    scene_->StructureChanged();
    scene_->Register(raw);
    if (scene_->IsBuilding()) {
        scene_->pendingAwake_.push_back(this);
    } else if (ActiveInHierarchy()) {
        // Only the new component: a component adding another from its Awake gets its own
        // OnEnable after its Awake has returned, not in the middle of it.
        scene_->AwakenComponent(raw);
    }
}

}  // namespace platform
