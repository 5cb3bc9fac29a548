#pragma once
// The 2D physics world: rigid bodies, box and polygon colliders, trigger contact events, spring
// joints and point/ray queries, on Box2D 2.4. Knows nothing of scene objects: everything is named
// by an opaque id, and each body and collider carries a user id for the scene layer's own mapping.
//
// What this adapter supports, and the Box2D 2.4.1 behaviour it relies on (measured on this
// machine; the library reports itself as 2.4.0):
// - Units are Box2D's: world units (metres), seconds, radians counter-clockwise, kilograms,
//   newtons. The caller picks the step length; the game steps 0.02 s, 8 velocity and 3 position
//   iterations.
// - Layers 0..31 with a symmetric 32x32 matrix of which layer pairs interact. A pair that does not
//   interact neither collides nor reports. All pairs interact by default. Box2D's own 16-bit
//   category bits are not used; a contact filter reads the matrix.
// - Colliders on the same body never interact (Box2D creates no contact within a body).
// - Discrete collision only (Box2D's continuous time-of-impact pass is off): it costs about a
//   quarter of a step, and nothing on a board moves fast enough to tunnel.
// - Only trigger contacts are reported: pairs where at least one collider is a trigger. Solid
//   pairs collide without events. Box2D creates a contact only if at least one of the two bodies
//   is dynamic, so a trigger on a static or kinematic body reports only dynamic bodies; kinematic
//   against static reports nothing. Two triggers report each other.
// - Events are buffered in the order Box2D reports them and handed out by TakeContactEvents().
//   Begin and end always come in pairs per collider pair (destroying the whole world reports
//   nothing).
// - A disabled collider has no Box2D fixture at all: it neither collides, nor reports, nor is
//   found by queries. Switching it on creates the fixture, which makes Box2D look for new pairs at
//   the start of the next Step, so a begin with a trigger it already overlaps is reported by that
//   very Step. Merely restoring a fixture's filter would report only on the second Step, and never
//   while the body sleeps, so switching on also wakes the collider's body and every body it
//   overlaps.
// - Switching a collider off, destroying it or destroying its body while it touches a trigger
//   reports an end at once (buffered like any other event): lists of touching colliders kept from
//   begin/end stay balanced. The event carries ids only, never pointers, so it is safe to read
//   after the collider is gone; ids are never reused.
// - Switching trigger <-> solid rebuilds the fixture, so an overlapping trigger pair begins or ends
//   as it would in a fresh contact (Box2D's SetSensor on a touching pair reports nothing).
// - A body's mass is set explicitly; colliders spread it at uniform density, which places the
//   centre of mass and the rotational inertia. Switching colliders keeps the mass.
// - Spring joint: a Box2D distance joint with length = rest distance, minLength = 0 and a large
//   maxLength, stiffness and damping from frequency and damping ratio (b2LinearStiffness, using
//   the masses at creation). Box2D raises lengths below b2_linearSlop (0.005) to it, so with a
//   rest distance of 0 the raised minLength is a rigid stop right at the anchor. The spring
//   only acts along the line between the anchors: a body moving sideways orbits the anchor for ever
//   unless the body has linear damping. Unless `collideConnected` is set, the two bodies do not
//   interact at all while the joint stands, triggers included: creating the joint ends their
//   touching trigger contacts in the next Step; after destroying it, overlapping pairs begin
//   again by the second Step.
// - Queries include triggers and skip disabled colliders. A ray starting inside a collider hits it
//   at distance 0.
// Not supported: continuous collision flags, circles/edges/chains, joints other than the spring,
// contact events of solid pairs, changing a collider's shape or placement after creation (destroy
// and create it again), world changes from inside Step (nothing of ours runs inside it).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace platform {

/// Opaque ids. Value 0 is "none"; ids are never reused within one world.
struct BodyId {
    std::uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    auto operator<=>(const BodyId&) const = default;
};
struct ColliderId {
    std::uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    auto operator<=>(const ColliderId&) const = default;
};
struct JointId {
    std::uint32_t value = 0;
    bool IsValid() const { return value != 0; }
    auto operator<=>(const JointId&) const = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    glm::vec2 position{0.0f, 0.0f};  ///< World units.
    float angle = 0.0f;              ///< Radians.
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;    ///< 1/s; slows every motion, also sideways to a spring.
    float angularDamping = 0.05f;  ///< 1/s.
    bool fixedRotation = false;
    float mass = 1.0f;  ///< Kilograms, dynamic bodies only; values <= 0 are taken as 1.
    std::uint64_t userId = 0;
};

enum class ColliderShape { Box, Polygon };

inline constexpr int MAX_POLYGON_POINTS = 8;
inline constexpr int LAYER_COUNT = 32;

struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    /// Box: full width and height (world units, > 0), centred on `offset`, turned by `angle`.
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 offset{0.0f, 0.0f};  ///< Box centre in body coordinates.
    float angle = 0.0f;            ///< Box angle in body coordinates, radians.
    /// Polygon: 3..8 points in body coordinates; Box2D uses their convex hull.
    std::vector<glm::vec2> points{};
    int layer = 0;  ///< 0..31.
    bool trigger = false;
    bool enabled = true;
    float friction = 0.4f;
    float restitution = 0.0f;
    std::uint64_t userId = 0;
};

enum class ContactPhase { Begin, End };

/// One trigger contact event. The ids stay meaningful after either collider is destroyed.
struct ContactEvent {
    ColliderId colliderA{};
    ColliderId colliderB{};
    std::uint64_t userIdA = 0;
    std::uint64_t userIdB = 0;
    ContactPhase phase = ContactPhase::Begin;
};

/// A spring between two bodies' local points. Body A may be static (a fixed anchor).
struct SpringJointDef {
    BodyId bodyA{};
    BodyId bodyB{};
    glm::vec2 localAnchorA{0.0f, 0.0f};  ///< In body A's coordinates.
    glm::vec2 localAnchorB{0.0f, 0.0f};  ///< In body B's coordinates.
    float distance = 0.0f;               ///< Rest length, world units.
    float frequency = 1.0f;              ///< Hz.
    /// 0 = no damping, 1 = critical. At 1.3 Hz, 0.5 with a body linear damping of 4 brings a
    /// body to rest on the anchor in about 0.5 s without overshoot.
    float dampingRatio = 0.0f;
    bool collideConnected = false;  ///< Whether the two bodies' colliders still collide.
};

struct RayHit {
    ColliderId collider{};
    std::uint64_t userId = 0;
    glm::vec2 point{0.0f, 0.0f};   ///< World point where the ray enters the collider.
    glm::vec2 normal{0.0f, 0.0f};  ///< Surface normal there; zero when the ray starts inside.
    float distance = 0.0f;         ///< From the origin, world units.
};

/// All calls with an unknown or destroyed id do nothing and return a default value.
/// No call may be made from inside Step (none of this class's work runs there).
class PhysicsWorld {
public:
    explicit PhysicsWorld(glm::vec2 gravity = {0.0f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Whether layers a and b interact (symmetric). Meant to be set once before colliders are
    /// made. A later change ends forbidden trigger pairs in the next Step and begins newly allowed
    /// overlapping ones by the second Step. Out-of-range layers log an error.
    void SetLayersInteract(int a, int b, bool interact);
    bool LayersInteract(int a, int b) const;
    /// Bit b of the result: layer `layer` interacts with layer b.
    std::uint32_t LayerInteractionMask(int layer) const;

    /// Advances the world by dt seconds. Contact events are buffered.
    void Step(float dt, int velocityIterations = 8, int positionIterations = 3);
    /// Hands out the buffered events in the order they arose and empties the buffer.
    std::vector<ContactEvent> TakeContactEvents();

    // Bodies.
    BodyId CreateBody(const BodyDef& def);
    /// Destroys the body with its colliders (ending their trigger contacts) and its joints.
    void DestroyBody(BodyId body);
    bool BodyExists(BodyId body) const;
    /// Sets position and angle directly and wakes the body (and what it now overlaps).
    void SetBodyTransform(BodyId body, glm::vec2 position, float angle);
    glm::vec2 GetBodyPosition(BodyId body) const;
    float GetBodyAngle(BodyId body) const;
    glm::vec2 GetLinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, glm::vec2 velocity);
    /// Adds a force in newtons at the centre of mass for the next Step only; calls before one Step
    /// add up. Wakes the body.
    void AddForce(BodyId body, glm::vec2 force);
    void SetMass(BodyId body, float mass);
    float GetMass(BodyId body) const;  ///< 0 for static and kinematic bodies.
    bool IsAwake(BodyId body) const;

    // Colliders.
    /// Adds a collider to a body. A box of non-positive size or a polygon of fewer than 3 or more
    /// than 8 points, or without area, logs an error and returns an invalid id.
    ColliderId CreateCollider(BodyId body, const ColliderDef& def);
    /// Ends its trigger contacts (reported) and removes it.
    void DestroyCollider(ColliderId collider);
    bool ColliderExists(ColliderId collider) const;
    /// On: begins contacts with triggers it overlaps in the next Step. Off: ends them at once.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    /// Switches trigger <-> solid; overlapping trigger pairs begin or end as if newly made.
    void SetColliderTrigger(ColliderId collider, bool trigger);
    bool IsColliderTrigger(ColliderId collider) const;
    int GetColliderLayer(ColliderId collider) const;
    std::uint64_t GetColliderUserId(ColliderId collider) const;

    // Spring joints.
    /// Invalid id (and an error log) if a body is unknown or both are the same.
    JointId CreateSpringJoint(const SpringJointDef& def);
    void DestroyJoint(JointId joint);
    bool JointExists(JointId joint) const;
    /// The settings the joint was made with; nullopt for an unknown joint.
    std::optional<SpringJointDef> GetSpringJoint(JointId joint) const;

    // Queries. They see enabled colliders only, triggers included.
    /// The nearest collider on `layerMask` along the ray, within maxDistance (use
    /// UNLIMITED_DISTANCE for no limit). A collider that contains the origin is hit at distance
    /// 0 (the most recently created one, if several). `direction` need not be unit length.
    std::optional<RayHit> RayCast(glm::vec2 origin, glm::vec2 direction, float maxDistance,
                                  std::uint32_t layerMask) const;
    /// Colliders on `layerMask` that contain the point, in creation order.
    std::vector<ColliderId> OverlapPointAll(glm::vec2 point, std::uint32_t layerMask) const;
    /// The most recently created collider containing the point (the caller sorts by depth with
    /// OverlapPointAll when depth matters); invalid id when none does.
    ColliderId OverlapPoint(glm::vec2 point, std::uint32_t layerMask) const;

    static constexpr float UNLIMITED_DISTANCE = 1.0e6f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
