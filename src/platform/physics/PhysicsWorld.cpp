// The Box2D adapter. Sections, in order (each opens with a "// ----" line):
//   Conversions and shape checks  glm <-> Box2D, body types, the convex-hull test for polygons
//   Records and the world         BodyRec, ColliderRec, JointRec; Impl: the b2World, the layer
//                                 matrix, contact filtering and the queued contact events
//   World                         gravity, layer interactions, Step, contact events
//   Bodies                        create, destroy, transform, velocities, forces, mass, damping
//   Colliders                     create, destroy, enable, trigger, layer
//   Joints                        the spring joint
//   Queries                       overlap tests at a point, ray casts
#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/core/Log.h"

namespace platform {

// ---- Conversions and shape checks

namespace {

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}
glm::vec2 ToGlm(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    // Reached only by a value outside the enum, which is treated as dynamic.
    return b2_dynamicBody;
}

// Twice the signed area of the triangle o, a, b: positive when the path turns left at a, zero when
// the three are collinear. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D asserts (and the Debian build keeps asserts) on a polygon whose hull is degenerate, so
// the hull is checked here first: welded like Box2D does, collinear points dropped.
bool HasProperHull(std::vector<glm::vec2> points) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<glm::vec2> unique;
    for (glm::vec2 p : points) {
        // NaN would break the ordering that the sort relies on, and infinity would spoil the cross
        // products.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
        bool near = std::any_of(unique.begin(), unique.end(), [&](glm::vec2 q) {
            return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < weld * weld;
        });
        if (!near) {
            unique.push_back(p);
        }
    }
    if (unique.size() < 3) {
        return false;
    }
    std::sort(unique.begin(), unique.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain: one pass over the sorted points builds the lower hull, a second pass
    // backwards adds the upper one. Each pass pushes a point at most once, so twice the point
    // count is enough room.
    std::vector<glm::vec2> hull(2 * unique.size());
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        // Pops right turns and, through the equality, collinear points: with (0,0), (1,0), (2,0)
        // the middle point goes when the third arrives.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = unique[i];
    }
    // The rightmost point is already on the stack, so this pass starts with the one before it. The
    // bound in `lower` keeps it from popping points of the finished lower chain.
    for (size_t i = unique.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0.0f) {
            --k;
        }
        hull[k++] = unique[i - 1];
    }
    // The upper pass ends on the leftmost point, which is also the first entry, so the duplicate
    // is cut. Points that all lie on one line are left with two entries and fail the next test.
    hull.resize(k - 1);
    if (hull.size() < 3) {
        return false;
    }
    // Shoelace sum, positive because the hull runs counter-clockwise. A unit square adds up to 2,
    // an area of 1. Slivers with almost no area are refused even though they have three corners.
    float twiceArea = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i) {
        glm::vec2 a = hull[i];
        glm::vec2 b = hull[(i + 1) % hull.size()];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twiceArea > 10.0f * b2_epsilon;
}

// The spring is never meant to hit an upper limit; Box2D needs a finite one.
constexpr float SPRING_MAX_LENGTH = 1.0e5f;

}  // namespace

// ---- Records and the world

struct ColliderRec;

// The world's record of a body, owned by Impl::bodies through a pointer so that its address stays
// fixed while collider records refer to it. `mass` is the requested mass, kept because Box2D
// overwrites its own. `colliders` does not own its entries and includes disabled colliders.
struct BodyRec {
    BodyId id;
    b2Body* body = nullptr;
    float mass = 1.0f;
    std::uint64_t userId = 0;
    std::vector<ColliderRec*> colliders;
};

// `def` follows later changes, so the fixture can be dropped and made again from it at any time.
// The fixture's user data points back here, so this record must outlive the fixture.
struct ColliderRec {
    ColliderId id;
    BodyRec* body = nullptr;
    ColliderDef def;
    b2Fixture* fixture = nullptr;  // Null while disabled.
};

// The Box2D joint's user data points to this record, which is how DestroyBody gets from a body's
// joints to the entries it has to erase.
struct JointRec {
    JointId id;
    b2Joint* joint = nullptr;
    SpringJointDef def;
};

// Acts as the world's contact listener and filter, registered by address, so it must stay in one
// place; PhysicsWorld holds it by pointer.
struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    b2World world;
    // One row per layer, one bit per partner layer. SetLayersInteract keeps it symmetric, so the
    // filter may read a pair in either order.
    std::array<std::uint32_t, LAYER_COUNT> layerMatrix;
    std::unordered_map<std::uint32_t, std::unique_ptr<BodyRec>> bodies;
    std::unordered_map<std::uint32_t, std::unique_ptr<ColliderRec>> colliders;
    std::unordered_map<std::uint32_t, std::unique_ptr<JointRec>> joints;
    // Shared by bodies, colliders and joints. Because it only counts up, the highest collider id
    // belongs to the newest collider, which OverlapPoint relies on.
    std::uint32_t nextId = 1;
    std::vector<ContactEvent> events;
    bool stepped = false;

    explicit Impl(glm::vec2 gravity) : world(ToB2(gravity)) {
        layerMatrix.fill(~0u);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Bodies are then tested only where each step leaves them, so one that travels farther in
        // a step than a shape is thick can pass through it.
        world.SetContinuousPhysics(false);
    }

    // Works for any fixture in this world, because CreateFixture is the one place that makes them
    // and it stores the record's address.
    static ColliderRec* RecOf(b2Fixture* fixture) {
        return reinterpret_cast<ColliderRec*>(fixture->GetUserData().pointer);
    }

    // Unknown and stale ids give null, which the public methods turn into a no-op or a neutral
    // value.
    BodyRec* FindBody(BodyId id) const {
        auto it = bodies.find(id.value);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    ColliderRec* FindCollider(ColliderId id) const {
        auto it = colliders.find(id.value);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    JointRec* FindJoint(JointId id) const {
        auto it = joints.find(id.value);
        return it == joints.end() ? nullptr : it->second.get();
    }

    // b2ContactFilter: the layer matrix replaces Box2D's category bits.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // For layers 2 and 5 this reads bit 5 of row 2. CreateCollider replaces invalid layers, so
        // both the index and the shift stay in range.
        return (layerMatrix[RecOf(a)->def.layer] >> RecOf(b)->def.layer) & 1u;
    }

    void BeginContact(b2Contact* contact) override { Record(contact, ContactPhase::Begin); }
    void EndContact(b2Contact* contact) override { Record(contact, ContactPhase::End); }

    // Queues a contact if at least one side is a sensor; solid pairs are not reported. This can
    // run while Box2D has the world locked, so it changes nothing there. Ids are copied instead of
    // pointers because the records may be gone when the queue is read.
    void Record(b2Contact* contact, ContactPhase phase) {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (!a->IsSensor() && !b->IsSensor()) {
            return;
        }
        const ColliderRec* ra = RecOf(a);
        const ColliderRec* rb = RecOf(b);
        events.push_back({ra->id, rb->id, ra->def.userId, rb->def.userId, phase});
    }

    // Colliders spread the body's mass at uniform density; Box2D resets the mass data on every
    // fixture change, so the chosen mass is put back after each.
    void ApplyMass(BodyRec& rec) {
        // Box2D gives mass to dynamic bodies only.
        if (rec.body->GetType() != b2_dynamicBody) {
            return;
        }
        rec.body->ResetMassData();
        b2MassData data;
        rec.body->GetMassData(&data);
        // Inertia is scaled with the mass so that it still fits the shapes: fixtures of area 1 and
        // 3 at density 1 weigh 4, so a chosen mass of 2 gives a scale of 0.5 and halves the
        // inertia. The guard avoids dividing by zero when the fixtures give no mass.
        const float scale = data.mass > 0.0f ? rec.mass / data.mass : 1.0f;
        data.mass = rec.mass;
        data.I *= scale;
        rec.body->SetMassData(&data);
    }

    // A contact is only updated while one of its bodies is awake; a switched-on or teleported
    // collider must not miss a sleeping neighbour.
    void WakeOverlapping(b2Fixture* fixture) {
        fixture->GetBody()->SetAwake(true);
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* other) override {
                other->GetBody()->SetAwake(true);
                // True continues the query, so that more than the first neighbour is woken.
                return true;
            }
        } waker;
        for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            // Compares bounding boxes only, so a body whose shape does not really touch may be
            // woken too. That costs some work until it falls asleep again.
            world.QueryAABB(&waker, fixture->GetAABB(child));
        }
    }

    // Makes the fixture from the stored definition, which serves creation, re-enabling and trigger
    // changes alike. The definition must already have passed the checks in CreateCollider: the
    // point array below has a fixed size and the loop does not test it.
    void CreateFixture(ColliderRec& rec) {
        b2PolygonShape shape;
        const ColliderDef& def = rec.def;
        if (def.shape == ColliderShape::Box) {
            // SetAsBox takes half extents, so a 6 x 1 box is passed as 3 and 0.5.
            shape.SetAsBox(0.5f * def.size.x, 0.5f * def.size.y, ToB2(def.offset), def.angle);
        } else {
            b2Vec2 points[MAX_POLYGON_POINTS];
            for (size_t i = 0; i < def.points.size(); ++i) {
                points[i] = ToB2(def.points[i]);
            }
            shape.Set(points, static_cast<int32>(def.points.size()));
        }
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        fixtureDef.density = 1.0f;
        fixtureDef.friction = def.friction;
        fixtureDef.restitution = def.restitution;
        fixtureDef.isSensor = def.trigger;
        fixtureDef.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
        rec.fixture = rec.body->body->CreateFixture(&fixtureDef);
        ApplyMass(*rec.body);
        // Only a step puts bodies to sleep (they are made awake, and static ones never wake),
        // so a world being built before its first step has no sleeper to find.
        if (stepped) {
            WakeOverlapping(rec.fixture);
        }
    }

    // Box2D ends the fixture's touching contacts here, so end events are buffered at once.
    void DestroyFixture(ColliderRec& rec) {
        // A disabled collider has no fixture, which lets DestroyCollider call this in either
        // state.
        if (rec.fixture == nullptr) {
            return;
        }
        // The end events raised in this call read the record through the fixture, so the record
        // may only be erased afterwards.
        rec.body->body->DestroyFixture(rec.fixture);
        rec.fixture = nullptr;
        ApplyMass(*rec.body);
    }

    // Refilter marks existing contacts for a new check and makes Box2D look for new pairs. Both
    // happen in the next step: contacts that are now forbidden end there, and overlapping pairs
    // that are now allowed begin.
    void RefilterAll() {
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                f->Refilter();
            }
        }
    }
};

// ---- World

PhysicsWorld::PhysicsWorld(glm::vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
// Defined here because deleting Impl through the unique_ptr needs the complete type.
PhysicsWorld::~PhysicsWorld() = default;

static bool ValidLayer(int layer) {
    return layer >= 0 && layer < LAYER_COUNT;
}

void PhysicsWorld::SetLayersInteract(int a, int b, bool interact) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("Physics layer out of range 0..31: " + std::to_string(a) + ", " +
                 std::to_string(b));
        return;
    }
    // Writes one direction; the two calls below keep the matrix symmetric. For layers 2 and 5 they
    // change bit 5 of row 2 and bit 2 of row 5.
    auto set = [&](int row, int column) {
        if (interact) {
            impl_->layerMatrix[row] |= 1u << column;
        } else {
            impl_->layerMatrix[row] &= ~(1u << column);
        }
    };
    set(a, b);
    set(b, a);
    impl_->RefilterAll();
}

bool PhysicsWorld::LayersInteract(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && ((impl_->layerMatrix[a] >> b) & 1u);
}

// Bit n is set when this layer meets layer n; an invalid layer gives an empty mask.
std::uint32_t PhysicsWorld::LayerInteractionMask(int layer) const {
    return ValidLayer(layer) ? impl_->layerMatrix[layer] : 0u;
}

void PhysicsWorld::Step(float dt, int velocityIterations, int positionIterations) {
    impl_->world.Step(dt, velocityIterations, positionIterations);
    // From here on bodies may be asleep, so new fixtures have to wake their neighbours.
    impl_->stepped = true;
}

// The queue is emptied only here. Swapping hands over each event once, and whatever is raised
// while the caller works through the batch goes into the next one.
std::vector<ContactEvent> PhysicsWorld::TakeContactEvents() {
    std::vector<ContactEvent> taken;
    taken.swap(impl_->events);
    return taken;
}

// ---- Bodies

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
    b2BodyDef bodyDef;
    bodyDef.type = ToB2(def.type);
    bodyDef.position = ToB2(def.position);
    bodyDef.angle = def.angle;
    bodyDef.gravityScale = def.gravityScale;
    bodyDef.linearDamping = def.linearDamping;
    bodyDef.angularDamping = def.angularDamping;
    bodyDef.fixedRotation = def.fixedRotation;
    auto rec = std::make_unique<BodyRec>();
    rec->id = BodyId{impl_->nextId++};
    // Zero, negative and NaN masses all fail the comparison and become 1, as in SetMass.
    rec->mass = def.mass > 0.0f ? def.mass : 1.0f;
    rec->userId = def.userId;
    rec->body = impl_->world.CreateBody(&bodyDef);
    // Gives a dynamic body its chosen mass even before it has a collider.
    impl_->ApplyMass(*rec);
    BodyId id = rec->id;
    impl_->bodies.emplace(id.value, std::move(rec));
    return id;
}

void PhysicsWorld::DestroyBody(BodyId body) {
    BodyRec* rec = impl_->FindBody(body);
    if (rec == nullptr) {
        return;
    }
    // The joint records go first, while the body's joint list can still lead to them. The list
    // belongs to Box2D, so erasing records does not disturb the walk.
    for (b2JointEdge* edge = rec->body->GetJointList(); edge; edge = edge->next) {
        auto* joint = reinterpret_cast<JointRec*>(edge->joint->GetUserData().pointer);
        impl_->joints.erase(joint->id.value);
    }
    // Box2D destroys the joints, fixtures and contacts; touching trigger contacts report an end,
    // which still reads the collider records.
    impl_->world.DestroyBody(rec->body);
    for (ColliderRec* collider : rec->colliders) {
        impl_->colliders.erase(collider->id.value);
    }
    // Erased last, because the loop above reads the collider list inside this record.
    impl_->bodies.erase(body.value);
}

bool PhysicsWorld::BodyExists(BodyId body) const {
    return impl_->FindBody(body) != nullptr;
}

// Teleports the body and leaves its velocity as it is. Waking comes after the move, so it reaches
// the bodies around the new place.
void PhysicsWorld::SetBodyTransform(BodyId body, glm::vec2 position, float angle) {
    if (BodyRec* rec = impl_->FindBody(body)) {
        rec->body->SetTransform(ToB2(position), angle);
        rec->body->SetAwake(true);
        for (ColliderRec* collider : rec->colliders) {
            if (collider->fixture) {
                impl_->WakeOverlapping(collider->fixture);
            }
        }
    }
}

// An unknown id reads as the origin, the same as a body that is really there; BodyExists tells the
// two apart.
glm::vec2 PhysicsWorld::GetBodyPosition(BodyId body) const {
    BodyRec* rec = impl_->FindBody(body);
    return rec ? ToGlm(rec->body->GetPosition()) : glm::vec2{0.0f, 0.0f};
}

float PhysicsWorld::GetBodyAngle(BodyId body) const {
    BodyRec* rec = impl_->FindBody(body);
    return rec ? rec->body->GetAngle() : 0.0f;
}

glm::vec2 PhysicsWorld::GetLinearVelocity(BodyId body) const {
    BodyRec* rec = impl_->FindBody(body);
    return rec ? ToGlm(rec->body->GetLinearVelocity()) : glm::vec2{0.0f, 0.0f};
}

void PhysicsWorld::SetLinearVelocity(BodyId body, glm::vec2 velocity) {
    if (BodyRec* rec = impl_->FindBody(body)) {
        rec->body->SetLinearVelocity(ToB2(velocity));
    }
}

void PhysicsWorld::AddForce(BodyId body, glm::vec2 force) {
    if (BodyRec* rec = impl_->FindBody(body)) {
        // The flag wakes a sleeping body, which would otherwise ignore the force. Box2D clears
        // forces after each step, so a steady push has to be added before every one.
        rec->body->ApplyForceToCenter(ToB2(force), true);
    }
}

void PhysicsWorld::SetMass(BodyId body, float mass) {
    if (BodyRec* rec = impl_->FindBody(body)) {
        // Stored for every body type, though ApplyMass uses it only on dynamic bodies.
        rec->mass = mass > 0.0f ? mass : 1.0f;
        impl_->ApplyMass(*rec);
    }
}

// Reads the mass Box2D uses, so static and kinematic bodies give 0 whatever mass was asked for.
float PhysicsWorld::GetMass(BodyId body) const {
    BodyRec* rec = impl_->FindBody(body);
    return rec ? rec->body->GetMass() : 0.0f;
}

bool PhysicsWorld::IsAwake(BodyId body) const {
    BodyRec* rec = impl_->FindBody(body);
    return rec && rec->body->IsAwake();
}

// ---- Colliders

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDef& def) {
    BodyRec* bodyRec = impl_->FindBody(body);
    if (bodyRec == nullptr) {
        LogError("Physics collider for an unknown body " + std::to_string(body.value));
        return {};
    }
    // Written as a negated test so that a NaN size is refused as well.
    if (def.shape == ColliderShape::Box && !(def.size.x > 0.0f && def.size.y > 0.0f)) {
        LogError("Physics box collider needs a positive size, got " + std::to_string(def.size.x) +
                 " x " + std::to_string(def.size.y));
        return {};
    }
    if (def.shape == ColliderShape::Polygon) {
        const size_t count = def.points.size();
        if (count < 3 || count > MAX_POLYGON_POINTS || !HasProperHull(def.points)) {
            LogError("Physics polygon collider needs 3 to 8 points spanning an area, got " +
                     std::to_string(count) + " points");
            return {};
        }
    }
    auto rec = std::make_unique<ColliderRec>();
    rec->id = ColliderId{impl_->nextId++};
    rec->body = bodyRec;
    rec->def = def;
    if (!ValidLayer(def.layer)) {
        LogError("Physics layer out of range 0..31: " + std::to_string(def.layer) +
                 "; using layer 0");
        // Corrects the stored copy, which is the one the contact filter and the queries use for
        // indexing and shifting.
        rec->def.layer = 0;
    }
    // A collider that starts disabled gets an id and a record, but no fixture until it is enabled.
    if (def.enabled) {
        impl_->CreateFixture(*rec);
    }
    bodyRec->colliders.push_back(rec.get());
    ColliderId id = rec->id;
    // Moving the unique_ptr leaves the record where it is, so the pointers held by the body and
    // the fixture stay valid.
    impl_->colliders.emplace(id.value, std::move(rec));
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId collider) {
    ColliderRec* rec = impl_->FindCollider(collider);
    if (rec == nullptr) {
        return;
    }
    impl_->DestroyFixture(*rec);
    auto& list = rec->body->colliders;
    // The search finds its entry: CreateCollider lists each record with its body, and the two are
    // only ever removed together.
    list.erase(std::find(list.begin(), list.end(), rec));
    impl_->colliders.erase(collider.value);
}

bool PhysicsWorld::ColliderExists(ColliderId collider) const {
    return impl_->FindCollider(collider) != nullptr;
}

void PhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled) {
    ColliderRec* rec = impl_->FindCollider(collider);
    // Without this test, enabling twice would create a second fixture and lose the pointer to the
    // first.
    if (rec == nullptr || rec->def.enabled == enabled) {
        return;
    }
    rec->def.enabled = enabled;
    if (enabled) {
        impl_->CreateFixture(*rec);
    } else {
        impl_->DestroyFixture(*rec);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId collider) const {
    ColliderRec* rec = impl_->FindCollider(collider);
    return rec && rec->def.enabled;
}

void PhysicsWorld::SetColliderTrigger(ColliderId collider, bool trigger) {
    ColliderRec* rec = impl_->FindCollider(collider);
    if (rec == nullptr || rec->def.trigger == trigger) {
        return;
    }
    rec->def.trigger = trigger;
    // The fixture is remade so that contacts start afresh. Record asks the old fixture whether it
    // is a sensor, so a trigger turned solid still reports its ends here. A solid collider turned
    // trigger reports overlaps as new contacts in the next step. A disabled collider picks up the
    // change when it is enabled.
    if (rec->fixture) {
        impl_->DestroyFixture(*rec);
        impl_->CreateFixture(*rec);
    }
}

bool PhysicsWorld::IsColliderTrigger(ColliderId collider) const {
    ColliderRec* rec = impl_->FindCollider(collider);
    return rec && rec->def.trigger;
}

int PhysicsWorld::GetColliderLayer(ColliderId collider) const {
    ColliderRec* rec = impl_->FindCollider(collider);
    return rec ? rec->def.layer : 0;
}

// PhysicsScene2D hands out user ids from 1, so the 0 for an unknown collider matches no component
// there.
std::uint64_t PhysicsWorld::GetColliderUserId(ColliderId collider) const {
    ColliderRec* rec = impl_->FindCollider(collider);
    return rec ? rec->def.userId : 0;
}

// ---- Joints

JointId PhysicsWorld::CreateSpringJoint(const SpringJointDef& def) {
    BodyRec* a = impl_->FindBody(def.bodyA);
    BodyRec* b = impl_->FindBody(def.bodyB);
    // Box2D asserts when a joint connects a body to itself.
    if (a == nullptr || b == nullptr || a == b) {
        LogError("Physics spring joint needs two different existing bodies, got " +
                 std::to_string(def.bodyA.value) + " and " + std::to_string(def.bodyB.value));
        return {};
    }
    auto rec = std::make_unique<JointRec>();
    rec->id = JointId{impl_->nextId++};
    rec->def = def;
    // Not b2DistanceJointDef::Initialize: that pins min = max = current length, a rigid rod.
    b2DistanceJointDef jointDef;
    jointDef.bodyA = a->body;
    jointDef.bodyB = b->body;
    jointDef.localAnchorA = ToB2(def.localAnchorA);
    jointDef.localAnchorB = ToB2(def.localAnchorB);
    // The rest length: the spring pushes when the anchors are closer than this and pulls when they
    // are farther apart. The wide limits below leave that to the spring alone.
    jointDef.length = def.distance;
    jointDef.minLength = 0.0f;
    jointDef.maxLength = SPRING_MAX_LENGTH;
    jointDef.collideConnected = def.collideConnected;
    // Derives the spring constants from the masses the bodies have now; a later SetMass does not
    // update them. A body of mass 2 tied to a static one at 1 Hz with ratio 0.5 gets a stiffness
    // of about 2 * 6.28 * 6.28 = 79 and a damping of about 2 * 2 * 0.5 * 6.28 = 12.6.
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, def.frequency, def.dampingRatio,
                      a->body, b->body);
    jointDef.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
    rec->joint = impl_->world.CreateJoint(&jointDef);
    // Creating a joint does not wake its bodies, so a sleeping pair would not respond to the
    // spring.
    a->body->SetAwake(true);
    b->body->SetAwake(true);
    JointId id = rec->id;
    impl_->joints.emplace(id.value, std::move(rec));
    return id;
}

void PhysicsWorld::DestroyJoint(JointId joint) {
    JointRec* rec = impl_->FindJoint(joint);
    if (rec == nullptr) {
        return;
    }
    // Both values are read now because the joint and its record are gone by the time they are
    // used.
    b2Body* bodyB = rec->joint->GetBodyB();
    const bool refusedPairs = !rec->def.collideConnected;
    impl_->world.DestroyJoint(rec->joint);
    impl_->joints.erase(joint.value);
    if (refusedPairs) {
        // Box2D refused the pairs of the two bodies while the joint stood and will not look for
        // them again until a proxy moves; touching the proxies lets overlapping pairs begin.
        for (b2Fixture* f = bodyB->GetFixtureList(); f; f = f->GetNext()) {
            // One body is enough, since each touched proxy is tested against whatever overlaps it,
            // the other body included.
            f->Refilter();
        }
    }
}

bool PhysicsWorld::JointExists(JointId joint) const {
    return impl_->FindJoint(joint) != nullptr;
}

// Returns the settings as given at creation, so callers can compare them with the ones they want
// now.
std::optional<SpringJointDef> PhysicsWorld::GetSpringJoint(JointId joint) const {
    JointRec* rec = impl_->FindJoint(joint);
    if (rec == nullptr) {
        return std::nullopt;
    }
    return rec->def;
}

// ---- Queries

std::vector<ColliderId> PhysicsWorld::OverlapPointAll(glm::vec2 point,
                                                      std::uint32_t layerMask) const {
    struct Collect : b2QueryCallback {
        b2Vec2 point;
        std::uint32_t mask;
        std::vector<ColliderId> hits;
        bool ReportFixture(b2Fixture* fixture) override {
            const ColliderRec* rec = Impl::RecOf(fixture);
            // The tree query offers candidates by bounding box; TestPoint decides on the real
            // shape. Disabled colliders have no fixture and cannot appear here.
            if (((mask >> rec->def.layer) & 1u) && fixture->TestPoint(point)) {
                hits.push_back(rec->id);
            }
            return true;
        }
    } collect;
    collect.point = ToB2(point);
    collect.mask = layerMask;
    b2AABB box;
    const b2Vec2 pad(b2_epsilon, b2_epsilon);
    box.lowerBound = collect.point - pad;
    box.upperBound = collect.point + pad;
    impl_->world.QueryAABB(&collect, box);
    // The tree reports hits in an order that depends on its layout; sorting makes it repeatable,
    // oldest collider first.
    std::sort(collect.hits.begin(), collect.hits.end());
    return collect.hits;
}

ColliderId PhysicsWorld::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) const {
    std::vector<ColliderId> hits = OverlapPointAll(point, layerMask);
    return hits.empty() ? ColliderId{} : hits.back();
}

// Finds the nearest collider along the ray. A ray that starts inside one hits it at distance 0
// with a zero normal, which is checked separately because Box2D's polygon cast does not report a
// shape around the start. That check comes first, so it also answers when the direction or
// distance is zero.
std::optional<RayHit> PhysicsWorld::RayCast(glm::vec2 origin, glm::vec2 direction,
                                            float maxDistance, std::uint32_t layerMask) const {
    if (ColliderId inside = OverlapPoint(origin, layerMask); inside.IsValid()) {
        return RayHit{inside, GetColliderUserId(inside), origin, {0.0f, 0.0f}, 0.0f};
    }
    const float length = std::hypot(direction.x, direction.y);
    // The negated tests also catch NaN. A zero length would divide by zero below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    // Box2D's tree cast needs a finite segment.
    const float reach = std::min(maxDistance, UNLIMITED_DISTANCE);
    struct Nearest : b2RayCastCallback {
        std::uint32_t mask;
        const ColliderRec* hit = nullptr;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n,
                            float f) override {
            const ColliderRec* rec = Impl::RecOf(fixture);
            if (!((mask >> rec->def.layer) & 1u)) {
                // Tells Box2D to ignore this fixture and carry on, so a collider on an unmasked
                // layer does not hide what lies behind it.
                return -1.0f;
            }
            hit = rec;
            point = p;
            normal = n;
            fraction = f;
            // Shortens the ray to this hit, so later reports cannot be farther away and the last
            // one stored is the nearest: hits at 0.8 and then 0.3 leave 0.3.
            return f;
        }
    } nearest;
    nearest.mask = layerMask;
    const b2Vec2 from = ToB2(origin);
    // Normalises and scales in one go: direction (3, 4) has length 5, so a reach of 10 doubles it
    // and the ray ends at (6, 8) from its origin.
    const b2Vec2 to = from + (reach / length) * ToB2(direction);
    impl_->world.RayCast(&nearest, from, to);
    if (nearest.hit == nullptr) {
        return std::nullopt;
    }
    // The fraction is relative to the whole segment, so 0.25 of a reach of 10 is a distance of
    // 2.5.
    return RayHit{nearest.hit->id, nearest.hit->def.userId, ToGlm(nearest.point),
                  ToGlm(nearest.normal), nearest.fraction * reach};
}

}  // namespace platform
