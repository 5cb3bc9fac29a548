#pragma once
// A small number per component class, so that finding a component of a class costs an integer
// compare instead of a dynamic_cast (which compares type names where type information is not
// merged). A lookup of the class itself compares ids; a lookup by a base class (Collider2D for
// a BoxCollider2D) asks dynamic_cast once per pair of classes and remembers the answer.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform {

class Component;

using ComponentTypeId = std::uint32_t;

namespace component_type {

/// The next free id; ids are given in the order classes are first used, from 1.
ComponentTypeId Next();

}  // namespace component_type

/// The id of class T, the same for every call.
template <class T>
ComponentTypeId ComponentTypeOf() {
    static const ComponentTypeId id = component_type::Next();
    return id;
}

/// Whether a component whose most derived class has id `actual` is a T. `component` is that
/// component, asked with dynamic_cast the first time this pair of classes meets. Id 0 is a
/// component made outside SceneObject::AddComponent: asked every time.
template <class T>
bool ComponentIs(ComponentTypeId actual, const Component& component) {
    if (actual == ComponentTypeOf<T>()) {
        return true;
    }
    if constexpr (std::is_base_of_v<T, Component>) {
        return true;  // every component is a Component
    } else if constexpr (std::is_final_v<T>) {
        return false;
    } else {
        if (actual == 0) {
            return dynamic_cast<const T*>(&component) != nullptr;
        }
        // Per class T: 0 not asked yet, 1 a T, 2 not a T; indexed by the actual class's id. The
        // engine runs on one thread, like every lookup.
        static std::vector<std::uint8_t> answers;
        if (actual >= answers.size()) {
            answers.resize(actual + 1, 0);
        }
        std::uint8_t& answer = answers[actual];
        if (answer == 0) {
            answer = dynamic_cast<const T*>(&component) != nullptr ? 1 : 2;
        }
        return answer == 1;
    }
}

}  // namespace platform
