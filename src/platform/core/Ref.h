#pragma once
// Handles that know when what they point at has been destroyed.
//
// Scene objects and components die in the middle of play (a scene switch, a Destroy call), while
// frame tasks, delayed calls and other components may still hold on to them. A Ref<T> never
// dangles: once its target is destroyed it reads as null.

#include <memory>

namespace platform {

/// Shared by a target and every Ref to it; `alive` drops to false when the target is destroyed.
struct Lifetime {
    bool alive = true;
};

/// Base of everything a Ref can point at.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { life_->alive = false; }

    /// False once the target has been destroyed (also before its memory is released).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return life_; }

protected:
    void MarkDestroyed() { life_->alive = false; }

private:
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

/// An observing reference that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target != nullptr) {
            life_ = target->GetLifetime();
        }
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), life_(other.Life()) {}

    /// The target, or null when there is none or it has been destroyed.
    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    // For conversions between Ref types only.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<Lifetime>& Life() const { return life_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace platform
