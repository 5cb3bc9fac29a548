#pragma once
// 2D physics for scene objects: the per-scene world, queries, and the frame loop's hook.
//
// Bodies (Rigidbody2D), colliders (BoxCollider2D, PolygonCollider2D) and spring joints
// (SpringJoint2D) are components; they create their parts in the active scene's world when
// enabled. Each physics step (Physics2DSystem::Step):
//   1. a transform moved by code since the last step teleports its body;
//   2. spring joints whose settings changed are (re)built;
//   3. the world steps;
//   4. dynamic and kinematic bodies write their position (x, y; z is kept) back to their object;
//   5. trigger contacts of the step are delivered: OnTriggerEnter / OnTriggerExit go to the
//      components of each collider's object (and of its body's object, when that differs),
//      in the order the world reported them.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

class Collider2D;
class PhysicsScene2D;
class Scene;

class Physics2D {
public:
    /// All layers.
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;

    /// The world of `scene`, made on first use; the previous scene's world is dropped when a
    /// new scene asks. Null for a scene that is not the active one.
    static std::shared_ptr<PhysicsScene2D> WorldFor(Scene& scene);
    /// The active scene's world, or null when it has none yet.
    static std::shared_ptr<PhysicsScene2D> CurrentWorld();

    /// Which layer pairs collide and report contacts; kept for every later world.
    static void SetLayersInteract(int a, int b, bool interact);

    /// The enabled collider (triggers included) under a world point on the masked layers: the
    /// one nearest the camera (smallest z), the newest among equals. Null when none.
    static Collider2D* OverlapPoint(glm::vec2 worldPoint, std::uint32_t layerMask = AllLayers);
    /// A ray from the main camera through a screen point (pixels, y up) into the 2D world: the
    /// camera looks straight at the world plane, so this is the collider under that point.
    static Collider2D* GetRayIntersection(glm::vec2 screenPoint, std::uint32_t layerMask);

    /// Forgets every world and the layer table (tests).
    static void Reset();
};

/// The frame loop's physics: steps the active scene's world and picks objects for the pointer.
class Physics2DSystem : public PhysicsSystem {
public:
    void Step(Scene& scene, float dt) override;
    SceneObject* PickObject(Scene& scene, glm::vec2 worldPoint) override;
};

}  // namespace platform
