#pragma once
// The physics world of one scene, with the map from world ids back to components.
//
// Created for a scene when its first body or collider appears and dropped when another scene
// becomes active; components keep a weak reference, so one that outlives its scene's world
// finds it gone instead of touching a new scene's world.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class SpringJoint2D;

/// The object's turn about the z axis in radians, as a 2D body holds it.
float BodyAngleOf(const SceneObject& object);

class PhysicsScene2D {
public:
    explicit PhysicsScene2D(std::uint64_t sceneId) : sceneId(sceneId) {}

    std::uint64_t sceneId;
    PhysicsWorld world;
    std::uint64_t nextUserId = 1;
    std::unordered_map<std::uint64_t, Ref<Collider2D>> colliders;  // by collider user id
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Ref<SpringJoint2D>> joints;

    Collider2D* FindCollider(std::uint64_t userId) const;
};

}  // namespace platform
