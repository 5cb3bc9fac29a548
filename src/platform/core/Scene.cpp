/*
 * Drives the lifecycle of one scene's objects and components. Ownership runs through the tree (the
 * root list and each object's child list), while flat lists hold raw pointers in creation order
 * for searches and frame loops. Destruction has two stages: the callbacks run and the raw pointers
 * are dropped first, then FlushDestroyed releases the memory parked on the dead lists. Callbacks
 * may change the scene while a loop is running, so loops walk copies and test an entry again
 * before calling it. A version number, raised when the structure changes, tells whether a kept tag
 * search still holds.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {
    // One counter serves all scenes and starts at 1, so 0 is no scene's id.
    static std::uint64_t nextId = 1;
    id_ = nextId++;
}

Scene::~Scene() {
    Unload();
}

void Scene::Unload() {
    // While this is set, a DestroyImmediate made from a callback kills its tree but leaves the
    // ownership in the sibling list, to be released by roots_.clear() below.
    tearingDown_ = true;
    StructureChanged();
    for (SceneObject* root : Roots()) {
        // Roots() is a copy, and a callback of an earlier root may have destroyed this one
        // meanwhile.
        if (root->IsAlive()) {
            KillTree(root);
        }
    }
    // The raw pointer lists are emptied before the owners, so they never point at freed objects.
    objects_.clear();
    components_.clear();
    for (auto* list : {&unstarted_, &updaters_, &fixedUpdaters_, &withTasks_, &withCalls_}) {
        list->clear();
    }
    deadTasks_.clear();
    roots_.clear();
    deadObjects_.clear();
    deadComponents_.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = owned.get();
    // A parent that is destroyed or belongs to another scene is passed over without an error: the
    // object lands at the top level instead.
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
    // Nested builds count down: at depth 2 the inner call leaves 1 and returns, and the outer one
    // reaches 0 and awakens everything.
    if (--buildDepth_ > 0) {
        return;
    }
    // Awaking may build more (a component that instantiates a template in Awake).
    std::vector<Ref<SceneObject>> batch;
    while (!pendingAwake_.empty()) {
        // The swap leaves pendingAwake_ empty to collect what the callbacks build, so the batch is
        // not changed while it is walked. The loop ends when a pass has added nothing.
        batch.swap(pendingAwake_);
        // An object is listed once per component added while building: one pass over its
        // components awakens them all, so a repeat right after it has nothing left to do.
        const Lifetime* previous = nullptr;  // held by the batch, so never reused meanwhile
        for (const Ref<SceneObject>& ref : batch) {
            SceneObject* object = ref.Get();
            // Inactive objects are dropped from the list for good; SetActive awakens them when
            // they are switched on. A repeat further apart in the batch is harmless too, because
            // awoken_ and live_ block a second callback.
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
    // Components() returns a copy, so an Awake may add components here. Outside a build, Attach
    // awakens those itself.
    for (Component* c : object->Components()) {
        AwakenComponent(c);
    }
}

void Scene::AwakenComponent(Component* c) {
    if (!c->IsAlive()) {
        return;
    }
    if (!c->awoken_) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c->awoken_ = true;
        c->Awake();
    }
    // Everything is tested again because Awake may have destroyed or disabled the component or
    // deactivated its object. live_ pairs the callbacks: OnDisable is called only where live_ is
    // set, and clears it first.
    if (c->IsAlive() && c->enabled_ && !c->live_ && c->object_->ActiveInHierarchy()) {
        c->live_ = true;
        c->OnEnable();
    }
}

// Works depth first, a parent's components before its children's. A child switched off by itself
// cuts off its whole subtree, which waits for its own SetActive.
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

// Expects the root to be inactive in the hierarchy already. awoken_ stays set, so a later
// activation brings OnEnable but no second Awake.
void Scene::Deactivate(SceneObject* root) {
    for (Component* c : root->Components()) {
        c->StopAllTasks();
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
        }
    }
    for (SceneObject* child : root->Children()) {
        // A child that was switched off by itself got its OnDisable at that time, and so did its
        // subtree.
        if (child->IsAlive() && child->activeSelf_) {
            Deactivate(child);
        }
    }
}

SceneObject* Scene::Find(std::string_view name) const {
    for (SceneObject* o : objects_) {
        // With several active objects of one name, the one created first wins.
        if (o->name_ == name && o->ActiveInHierarchy()) {
            return o;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    // The board's searches (every tile, every cell) run several times a step: the answer is
    // kept until an object is made, destroyed, (de)activated, moved or retagged.
    auto kept = std::find_if(tagSearches_.begin(), tagSearches_.end(),
                             [&](const TagSearch& s) { return s.tag == tag; });
    // An answer kept at version 7 is returned while the version is 7; creating an object makes it
    // 8 and forces a new search. The pointers in an outdated entry may be dangling and must not be
    // read.
    if (kept != tagSearches_.end() && kept->structure == structureVersion_) {
        return kept->found;
    }
    std::vector<SceneObject*> result;
    for (SceneObject* o : objects_) {
        if (o->tag_ == tag && o->ActiveInHierarchy()) {
            result.push_back(o);
        }
    }
    if (kept == tagSearches_.end()) {
        // The insertion may move the vector's storage, so the iterator has to be taken from its
        // result. The 0 is only a filler, overwritten just below.
        kept = tagSearches_.insert(tagSearches_.end(), {std::string(tag), 0, {}});
    }
    kept->structure = structureVersion_;
    kept->found = result;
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
        // The flag keeps an object from being queued twice. Until the flush it stays alive, keeps
        // getting callbacks and is still found by searches.
        object->destroyPending_ = true;
        pendingDestroy_.push_back(object);
    }
}

void Scene::Kill(Component* c) {
    // A component's OnDisable or OnDestroy may destroy its own object (or itself) again.
    if (c->dying_) {
        return;
    }
    // The order matters: OnDisable comes before OnDestroy and only for a live component, and the
    // component is marked destroyed last, so it still counts as alive in both callbacks. Delayed
    // calls are cleared after OnDestroy, which drops any that it adds.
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

// Only runs callbacks and marks the subtree; the caller must remove the raw pointers and deal with
// the memory.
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
    // One pass removes the whole subtree, since KillTree has marked the descendants as well. Their
    // memory stays with this object through its child list.
    std::erase_if(objects_, [](SceneObject* o) { return !o->IsAlive(); });
    ForgetDead();
    if (tearingDown_) {
        return;
    }
    // Looked up only after the callbacks, which may have changed the sibling list.
    auto& siblings = object->SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it != siblings.end()) {
        // Parking the object keeps its memory valid for callbacks still on the stack and for frame
        // loops that hold raw pointers to it.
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
    ForgetDead();
    auto& list = component->object_->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it != list.end()) {
        deadComponents_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::Register(Component* component) {
    components_.push_back(component);
    // Numbers rise from 1, so appending keeps these lists sorted by sequence_, which the merge in
    // CallableComponentsInto relies on. The two callback flags must be set before this point, or
    // the component misses its list.
    component->sequence_ = ++componentsMade_;
    unstarted_.push_back(component);
    if (component->hasUpdate_) {
        updaters_.push_back(component);
    }
    if (component->hasFixedUpdate_) {
        fixedUpdaters_.push_back(component);
    }
}

void Scene::Track(Component* component, bool Component::*listed) {
    if (component->*listed) {
        return;
    }
    component->*listed = true;
    std::vector<Component*>& list = listed == &Component::listedForTasks_ ? withTasks_ : withCalls_;
    // A component may get its first task long after its creation, so appending would break the
    // order. With 3 and 8 listed, number 5 goes between them.
    const auto at = std::lower_bound(
        list.begin(), list.end(), component,
        [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
    list.insert(at, component);
}

void Scene::ForgetDead() {
    auto dead = [](const Component* c) { return !c->IsAlive(); };
    std::erase_if(components_, dead);
    for (auto* list : {&unstarted_, &updaters_, &fixedUpdaters_, &withTasks_, &withCalls_}) {
        // erase_if keeps the order of what remains. The copy a running loop walks is not touched,
        // hence the IsAlive tests there.
        std::erase_if(*list, dead);
    }
}

void Scene::CallableComponentsInto(std::vector<Component*>& out,
                                   const std::vector<Component*>& withCallback) {
    out.clear();
    std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
    // Both lists are in creation order: merged, a component on both is taken once.
    auto a = unstarted_.begin();
    auto b = withCallback.begin();
    // With 2 and 5 unstarted and 2 and 4 having the callback, the result is 2, 4, 5: the equal
    // heads advance together, then 4 is taken before 5.
    while (a != unstarted_.end() || b != withCallback.end()) {
        Component* c;
        if (b == withCallback.end() ||
            (a != unstarted_.end() && (*a)->sequence_ < (*b)->sequence_)) {
            c = *a++;
        } else {
            if (a != unstarted_.end() && *a == *b) {
                ++a;
            }
            c = *b++;
        }
        // An unstarted component that is not live is left out but stays on unstarted_, so it gets
        // its Start once enabled.
        if (c->live_ && c->IsAlive()) {
            out.push_back(c);
        }
    }
}

// Both loops walk a list taken before the first callback: callbacks may add and destroy
// components (destroyed ones stay in memory until the end of the frame).
void Scene::RunFixedUpdates() {
    std::vector<Component*> due;
    // Borrows the capacity kept from earlier frames; the swap at the end gives it back.
    due.swap(callScratch_);
    CallableComponentsInto(due, fixedUpdaters_);
    for (Component* c : due) {
        if (c->IsAlive() && c->live_) {
            if (!c->started_) {
                c->started_ = true;
                c->Start();
                // Start may destroy or disable its own component, which must then get no
                // FixedUpdate.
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
    CallableComponentsInto(due, updaters_);
    for (Component* c : due) {
        if (c->IsAlive() && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    for (Component* c : due) {
        // started_ can still be false here: a component disabled by an earlier Start and enabled
        // again after its turn was skipped above, and waits for the next run.
        if (c->hasUpdate_ && c->IsAlive() && c->live_ && c->started_) {
            c->Update();
        }
    }
    due.swap(callScratch_);
}

bool Scene::HasRunningTasks() const {
    for (const Component* c : withTasks_) {
        // A listed component may have run out of tasks, as the list is pruned only in RunTasks.
        if (!c->tasks_.empty() && c->IsAlive() && c->object_->ActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

std::optional<double> Scene::NextDelayedCallTime() const {
    std::optional<double> next;
    for (const Component* c : withCalls_) {
        if (!c->IsAlive()) {
            continue;
        }
        // Calls are not sorted, so all are compared: due times 4.5 and 3.0 give 3.0. Calls on
        // inactive objects count as well.
        for (const Component::DelayedCall& call : c->delayed_) {
            if (!next || call.dueTime < *next) {
                next = call.dueTime;
            }
        }
    }
    return next;
}

namespace {

// The components of `list` that still have something (`has`), in its order; the others leave
// the list (their flag `listed` cleared) until they have some again.
template <class Has>
void TakeStillListed(std::vector<Component*>& list, bool Component::*listed, Has has,
                     std::vector<Component*>& out) {
    std::erase_if(list, [&](Component* c) {
        if (c->IsAlive() && has(*c)) {
            return false;
        }
        // Clearing the flag lets Track list the component again later; left set, its new tasks or
        // calls would never run.
        c->*listed = false;
        return true;
    });
    // Callers walk this copy, because a callback may reach Track or ForgetDead and change the list
    // itself.
    out.assign(list.begin(), list.end());
}

}  // namespace

void Scene::RunTasks() {
    // Frame and time are read once, so all components in this pass work with the same values.
    const std::uint64_t frame = Time::FrameCount();
    const double now = Time::GameTime();
    std::vector<Component*> withTasks;
    withTasks.swap(callScratch_);
    TakeStillListed(
        withTasks_, &Component::listedForTasks_,
        [](const Component& c) { return !c.tasks_.empty(); }, withTasks);
    for (Component* c : withTasks) {
        if (c->IsAlive() && c->object_->ActiveInHierarchy()) {
            c->RunTasks(frame, now);
        }
    }
    withTasks.swap(callScratch_);
}

void Scene::RunDelayedCalls() {
    const double now = Time::GameTime();
    std::vector<Component*> withCalls;
    withCalls.swap(callScratch_);
    TakeStillListed(
        withCalls_, &Component::listedForCalls_,
        [](const Component& c) { return !c.delayed_.empty(); }, withCalls);
    for (Component* c : withCalls) {
        if (c->IsAlive()) {
            c->RunDelayedCalls(now);
        }
    }
    withCalls.swap(callScratch_);
}

void Scene::FlushDestroyed() {
    // Callbacks may queue further objects, so this repeats until the queue stays empty. A child
    // queued along with its parent has died with it and is skipped.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        objects.swap(pendingDestroy_);
        for (const auto& ref : objects) {
            DestroyImmediate(ref.Get());
        }
    }
    // Released only after the last callback has returned. This must not be called from within a
    // frame loop, whose list may still point at these components.
    deadTasks_.clear();
    deadComponents_.clear();
    deadObjects_.clear();
}

}  // namespace platform
