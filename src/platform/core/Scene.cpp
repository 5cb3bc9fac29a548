#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {
    static std::uint64_t nextId = 1;
    id_ = nextId++;
}

Scene::~Scene() {
    Unload();
}

void Scene::Unload() {
    tearingDown_ = true;
    StructureChanged();
    for (SceneObject* root : Roots()) {
        if (root->IsAlive()) {
            KillTree(root);
        }
    }
    objects_.clear();
    components_.clear();
    deadTasks_.clear();
    roots_.clear();
    deadObjects_.clear();
    deadComponents_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = owned.get();
    if (parent != nullptr && parent->IsAlive() && &parent->GetScene() == this) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        roots_.push_back(std::move(owned));
    }
    Register(raw);
    if (IsBuilding()) {
        pendingAwake_.push_back(raw);
    }
    return raw;
}

void Scene::EndBuild() {
    if (buildDepth_ == 0) {
        LogError("Scene::EndBuild without a matching BeginBuild");
        return;
    }
    if (--buildDepth_ > 0) {
        return;
    }
    // Awaking may build more (a component that instantiates a template in Awake).
    std::vector<Ref<SceneObject>> batch;
    while (!pendingAwake_.empty()) {
        batch.swap(pendingAwake_);
        // An object is listed once per component added while building: one pass over its
        // components awakens them all, so a repeat right after it has nothing left to do.
        const Lifetime* previous = nullptr;  // held by the batch, so never reused meanwhile
        for (const Ref<SceneObject>& ref : batch) {
            SceneObject* object = ref.Get();
            if (object == nullptr || ref.Life().get() == previous || !object->ActiveInHierarchy()) {
                continue;
            }
            previous = ref.Life().get();
            AwakenComponents(object);
        }
        batch.clear();
    }
    // The list keeps its capacity for the next build (a level's board is hundreds of entries).
    pendingAwake_.swap(batch);
}

void Scene::AwakenComponents(SceneObject* object) {
    for (Component* c : object->Components()) {
        AwakenComponent(c);
    }
}

void Scene::AwakenComponent(Component* c) {
    if (!c->IsAlive()) {
        return;
    }
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (c->IsAlive() && c->enabled_ && !c->live_ && c->object_->ActiveInHierarchy()) {
        c->live_ = true;
        c->OnEnable();
    }
}

void Scene::Awaken(SceneObject* root) {
    if (root == nullptr || !root->ActiveInHierarchy()) {
        return;
    }
    AwakenComponents(root);
    for (SceneObject* child : root->Children()) {
        if (child->IsAlive() && child->activeSelf_) {
            Awaken(child);
        }
    }
}

void Scene::Deactivate(SceneObject* root) {
    for (Component* c : root->Components()) {
        c->StopAllTasks();
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    for (SceneObject* child : root->Children()) {
        if (child->IsAlive() && child->activeSelf_) {
            Deactivate(child);
        }
    }
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* o : objects_) {
        if (o->name_ == name && o->ActiveInHierarchy()) {
            return o;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> result;
    for (SceneObject* o : objects_) {
        if (o->tag_ == tag && o->ActiveInHierarchy()) {
            result.push_back(o);
        }
    }
    return result;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (const auto& r : roots_) {
        result.push_back(r.get());
    }
    return result;
}

void Scene::Destroy(SceneObject* object) {
    if (object != nullptr && object->IsAlive() && !object->destroyPending_) {
        object->destroyPending_ = true;
        pendingDestroy_.push_back(object);
    }
}

void Scene::Kill(Component* c) {
    // A component's OnDisable or OnDestroy may destroy its own object (or itself) again.
    if (c->dying_) {
        return;
    }
    c->dying_ = true;
    c->StopAllTasks();
    if (c->live_) {
        c->live_ = false;
        c->OnDisable();
    }
    c->OnDestroy();
    c->delayed_.clear();
    c->MarkDestroyed();
}

void Scene::KillTree(SceneObject* object) {
    if (object->dying_) {
        return;
    }
    object->dying_ = true;
    for (Component* c : object->Components()) {
        Kill(c);
    }
    for (SceneObject* child : object->Children()) {
        if (child->IsAlive()) {
            KillTree(child);
        }
    }
    object->MarkDestroyed();
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (object == nullptr || !object->IsAlive() || object->dying_ || &object->GetScene() != this) {
        return;  // a dying object is finished by the destruction already under way
    }
    KillTree(object);
    StructureChanged();
    std::erase_if(objects_, [](SceneObject* o) { return !o->IsAlive(); });
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    if (tearingDown_) {
        return;
    }
    auto& siblings = object->SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it != siblings.end()) {
        deadObjects_.push_back(std::move(*it));
        siblings.erase(it);
    }
}

void Scene::DestroyImmediate(Component* component) {
    if (component == nullptr || !component->IsAlive() || component->dying_) {
        return;
    }
    Kill(component);
    StructureChanged();
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    auto& list = component->object_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it != list.end()) {
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::CallableComponentsInto(std::vector<Component*>& out, bool Component::*has) const {
    out.clear();
    for (Component* c : components_) {
        if (c->live_ && (!c->started_ || c->*has) && c->IsAlive()) {
            out.push_back(c);
        }
    }
}

// Both loops walk a list taken before the first callback: callbacks may add and destroy
// components (destroyed ones stay in memory until the end of the frame).
void Scene::RunFixedUpdates() {
    std::vector<Component*> due;
    due.swap(callScratch_);
    CallableComponentsInto(due, &Component::hasFixedUpdate_);
    for (Component* c : due) {
        if (c->IsAlive() && c->live_) {
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                if (!c->IsAlive() || !c->live_) {
                    continue;
                }
            }
            if (c->hasFixedUpdate_) {
                c->FixedUpdate();
            }
        }
    }
    due.swap(callScratch_);
}

void Scene::RunUpdates() {
    std::vector<Component*> due;
    due.swap(callScratch_);
    CallableComponentsInto(due, &Component::hasUpdate_);
    for (Component* c : due) {
        if (c->IsAlive() && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    for (Component* c : due) {
        if (c->hasUpdate_ && c->IsAlive() && c->live_ && c->started_) {
            c->Update();
        }
    }
    due.swap(callScratch_);
}

bool Scene::HasRunningTasks() const {
    for (const Component* c : components_) {
        if (c != nullptr && !c->tasks_.empty() && c->IsAlive() && c->object_->ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

std::optional<double> Scene::NextDelayedCallTime() const {
    std::optional<double> next;
    for (const Component* c : components_) {
        if (c == nullptr || !c->IsAlive()) {
            continue;
        }
        for (const Component::DelayedCall& call : c->delayed_) {
            if (!next || call.dueTime < *next) {
                next = call.dueTime;
            }
        }
    }
    return next;
}

void Scene::RunTasks() {
    const std::uint64_t frame = Time::FrameCount();
    const double now = Time::GameTime();
    std::vector<Component*> withTasks;
    for (Component* c : components_) {
        if (!c->tasks_.empty()) {
            withTasks.push_back(c);
        }
    }
    for (Component* c : withTasks) {
        if (c->IsAlive() && c->object_->ActiveInHierarchy()) {
            c->RunTasks(frame, now);
        }
    }
}

void Scene::RunDelayedCalls() {
    const double now = Time::GameTime();
    std::vector<Component*> withCalls;
    for (Component* c : components_) {
        if (!c->delayed_.empty()) {
            withCalls.push_back(c);
        }
    }
    for (Component* c : withCalls) {
        if (c->IsAlive()) {
            c->RunDelayedCalls(now);
        }
    }
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingDestroy_);
        for (const auto& ref : objects) {
            DestroyImmediate(ref.Get());
        }
    }
    deadTasks_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
}

}  // namespace platform
