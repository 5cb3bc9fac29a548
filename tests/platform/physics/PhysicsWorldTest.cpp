/*
 * Tests the physics world directly, without scenes or the frame loop. A fixture makes bodies and
 * box colliders, steps the world by a fixed time and takes the queued contact events, which the
 * tests compare by phase and by pair. Some events arise in a step, while ends caused by switching
 * off or destroying a collider must be there before the next one. Further tests cover layers,
 * springs, forces, queries, stale ids and refused definitions, with log lines caught to count the
 * complaints.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"

using platform::BodyDef;
using platform::BodyId;
using platform::BodyType;
using platform::ColliderDef;
using platform::ColliderId;
using platform::ColliderShape;
using platform::ContactEvent;
using platform::ContactPhase;
using platform::JointId;
using platform::PhysicsWorld;
using platform::SpringJointDef;

namespace {

// Seconds per step. The step counts in the tests follow from it: 25 steps are half a second and
// 100 steps are two seconds.
constexpr float STEP = 0.02f;
// What the tiles should use with the game's spring frequency of 1.3 Hz: settles in about half a
// second with no overshoot.
constexpr float SPRING_FREQUENCY = 1.3f;
// The joint damps motion along its own line, and the body's linear damping below slows motion in
// any direction. The settling tests need both.
constexpr float SPRING_DAMPING_RATIO = 0.5f;
constexpr float TILE_LINEAR_DAMPING = 4.0f;

// GoogleTest builds a new fixture for each test, so each starts with an empty world, no pending
// events and no log lines.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is shared by the process and captures this fixture, so the previous one is kept
        // and put back in TearDown. Left in place, it would write into a destroyed object.
        previousSink_ = platform::SetLogSink(
            [this](platform::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override { platform::SetLogSink(std::move(previousSink_)); }

    BodyId Static(glm::vec2 position) {
        return world.CreateBody({.type = BodyType::Static, .position = position});
    }
    // Leaves the type at its default, which is dynamic. Rotation is fixed so that a collision
    // can't turn the body and shift the positions the tests check.
    BodyId Dynamic(glm::vec2 position, float mass = 1.0f) {
        return world.CreateBody({.position = position, .fixedRotation = true, .mass = mass});
    }
    ColliderId Box(BodyId body, bool trigger, bool enabled = true, int layer = 0,
                   glm::vec2 size = {1.0f, 1.0f}) {
        // Gives each box its own user id, counting up from 100. The box is solid or a trigger as
        // asked, and by default one unit wide, enabled and on layer 0.
        return world.CreateCollider(body, {.size = size,
                                           .layer = layer,
                                           .trigger = trigger,
                                           .enabled = enabled,
                                           .userId = nextUserId_++});
    }
    // Returns what has queued up since the last take, over all the steps together, and leaves the
    // queue empty. With several steps the caller can't tell which step an event came from, just
    // the order.
    std::vector<ContactEvent> StepAndTake(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            world.Step(STEP);
        }
        return world.TakeContactEvents();
    }
    // Steps a still world until `body` has fallen asleep.
    void SleepUntilAsleep(BodyId body) {
        // Limited to 100 steps, so a body that never sleeps fails the assertion instead of hanging
        // the test. That assertion leaves this helper, not the test that called it.
        for (int i = 0; i < 100 && world.IsAwake(body); ++i) {
            world.Step(STEP);
        }
        ASSERT_FALSE(world.IsAwake(body)) << "the setup needs a sleeping body";
        // Drops the events of the setup, so the test's next take holds just what it caused itself.
        world.TakeContactEvents();
    }

    PhysicsWorld world;
    std::vector<std::string> logLines;

private:
    platform::LogSink previousSink_;
    std::uint64_t nextUserId_ = 100;
};

// Which collider is A and which is B isn't part of what the tests promise, so either order counts
// as the same pair.
bool IsPair(const ContactEvent& e, ColliderId x, ColliderId y) {
    return (e.colliderA == x && e.colliderB == y) || (e.colliderA == y && e.colliderB == x);
}

// Turns events into text such as "begin(1,2) end(1,2) ", or "none" for an empty list. Comparing
// with "none" then shows the unexpected events when a test fails.
std::string Describe(const std::vector<ContactEvent>& events) {
    std::string text;
    for (const ContactEvent& e : events) {
        text += (e.phase == ContactPhase::Begin ? "begin(" : "end(") +
                std::to_string(e.colliderA.value) + "," + std::to_string(e.colliderB.value) + ") ";
    }
    return text.empty() ? "none" : text;
}

// ---- Switching a collider on over a trigger

struct SwitchOnCase {
    const char* name;
    bool switchedIsTrigger;  // Which of the two colliders is off at first and switched on.
    bool switchedOnDynamic;  // The switched collider's body is the dynamic one (else the static).
    // Lets the dynamic body fall asleep before the switch. A sleeping pair gets no contact updates
    // by itself, so the switch has to cause them.
    bool dynamicSleeps;
};
// GoogleTest finds this function by its name and uses it to print the parameter when a case fails.
void PrintTo(const SwitchOnCase& c, std::ostream* os) {
    *os << c.name;
}

class SwitchOnOverTrigger : public PhysicsWorldTest,
                            public ::testing::WithParamInterface<SwitchOnCase> {};

TEST_P(SwitchOnOverTrigger, ReportsBeginInTheVeryNextStepOnce) {
    const SwitchOnCase& c = GetParam();
    BodyId cell = Static({0.0f, 0.0f});
    BodyId tile = Dynamic({0.1f, 0.1f});
    // The trigger sits on the static cell unless the dynamic tile carries it.
    const bool triggerOnTile = c.switchedIsTrigger == c.switchedOnDynamic;
    // Exactly one of the two boxes is a trigger and exactly one starts disabled. For
    // TileLinkOverCellTrigger the flags false and true differ, so the cell holds the enabled
    // trigger and the tile the disabled solid box. For CellTriggerUnderSleepingTile the cell holds
    // the trigger too, but it is the one that starts off.
    ColliderId cellCollider = Box(cell, !triggerOnTile, c.switchedOnDynamic);
    ColliderId tileCollider = Box(tile, triggerOnTile, !c.switchedOnDynamic);
    ColliderId switched = c.switchedOnDynamic ? tileCollider : cellCollider;
    ColliderId other = c.switchedOnDynamic ? cellCollider : tileCollider;
    if (c.dynamicSleeps) {
        SleepUntilAsleep(tile);
    }
    // The boxes overlap already, so this shows that the disabled one really keeps the pair silent
    // before the switch.
    ASSERT_EQ(Describe(StepAndTake()), "none");

    world.SetColliderEnabled(switched, true);
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::Begin);
    EXPECT_TRUE(IsPair(events[0], switched, other));
    // The pair goes on overlapping, yet the begin must not come again in later steps.
    EXPECT_EQ(Describe(StepAndTake(5)), "none");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchOnOverTrigger,
    ::testing::Values(SwitchOnCase{"TileLinkOverCellTrigger", false, true, false},
                      SwitchOnCase{"SleepingTileLinkOverCellTrigger", false, true, true},
                      SwitchOnCase{"CellTriggerUnderSleepingTile", true, false, true},
                      SwitchOnCase{"TileTriggerOverCellSolid", true, true, false},
                      SwitchOnCase{"CellSolidUnderSleepingTileTrigger", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, DisabledColliderNeitherReportsNorCollides) {
    BodyId cell = Static({0.0f, 0.0f});
    Box(cell, true);
    BodyId wall = Static({3.0f, 0.0f});
    ColliderId wallBox = Box(wall, false, false);
    BodyId tile = Dynamic({-3.0f, 0.0f});
    Box(tile, false, false);
    // At 5 units per second for two seconds the tile goes from x = -3 to about 7, through both the
    // trigger at 0 and the wall at 3. Its own box is disabled, so neither may notice it.
    world.SetLinearVelocity(tile, {5.0f, 0.0f});
    EXPECT_EQ(Describe(StepAndTake(100)), "none");
    EXPECT_GT(world.GetBodyPosition(tile).x, 3.0f) << "passed through the disabled wall";
    EXPECT_FALSE(world.IsColliderEnabled(wallBox));
}

TEST_F(PhysicsWorldTest, SwitchingOffWhileTouchingEndsAtOnce) {
    BodyId cell = Static({0.0f, 0.0f});
    ColliderId trigger = Box(cell, true);
    BodyId tile = Dynamic({0.2f, 0.0f});
    ColliderId link = Box(tile, false);
    ASSERT_EQ(StepAndTake().size(), 1u);

    world.SetColliderEnabled(link, false);
    // Taken without a step in between: the end is queued by the call that switches the collider
    // off. The steps that follow must not report it a second time.
    std::vector<ContactEvent> events = world.TakeContactEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);
    EXPECT_TRUE(IsPair(events[0], link, trigger));
    EXPECT_EQ(Describe(StepAndTake(5)), "none");
    // And back on: a fresh begin.
    world.SetColliderEnabled(link, true);
    EXPECT_EQ(StepAndTake().size(), 1u);
}

TEST_F(PhysicsWorldTest, TriggerSwitchOnTouchingSolidPairBeginsAndBackEnds) {
    // A tile resting against another: Box2D's own SetSensor would report nothing here.
    BodyId other = Static({0.0f, 0.0f});
    ColliderId otherBox = Box(other, false);
    // The boxes are one unit wide, so at 0.99 they overlap by 0.01 and count as touching. Two
    // solid boxes give no events, as the next check shows.
    BodyId tile = Dynamic({0.99f, 0.0f});
    ColliderId body = Box(tile, false);
    ASSERT_EQ(Describe(StepAndTake(10)), "none");

    world.SetColliderTrigger(body, true);
    // The bodies haven't moved; the begin comes because a touching pair now has a trigger in it.
    // It arrives with the next step.
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::Begin);
    EXPECT_TRUE(IsPair(events[0], body, otherBox));

    world.SetColliderTrigger(body, false);
    // Going back to solid ends the trigger contact inside the call, so there is no step here. The
    // collider itself must stay enabled.
    events = world.TakeContactEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);
    EXPECT_TRUE(world.IsColliderEnabled(body));
    EXPECT_FALSE(world.IsColliderTrigger(body));
}

// ---- Layers

TEST_F(PhysicsWorldTest, NonInteractingLayersNeitherReportNorCollide) {
    world.SetLayersInteract(3, 10, false);
    // The pair was set as (3, 10) and is asked as (10, 3), so the table has to be symmetric. The
    // mask of layer 3 then has all bits set but bit 10.
    EXPECT_FALSE(world.LayersInteract(10, 3));
    EXPECT_TRUE(world.LayersInteract(3, 3));
    EXPECT_EQ(world.LayerInteractionMask(3), ~(1u << 10));

    BodyId cell = Static({0.0f, 0.0f});
    Box(cell, true, true, 10);
    BodyId tile = Dynamic({0.0f, 0.0f});
    Box(tile, false, true, 3);
    EXPECT_EQ(Describe(StepAndTake(3)), "none");

    // This pair runs at y = 5 and the next at y = 8, far enough from each other and from the
    // overlapping pair that no boxes meet by accident.
    BodyId wall = Static({3.0f, 5.0f});
    Box(wall, false, true, 10);
    BodyId mover = Dynamic({-3.0f, 5.0f});
    Box(mover, false, true, 3);
    world.SetLinearVelocity(mover, {5.0f, 0.0f});
    StepAndTake(100);
    EXPECT_GT(world.GetBodyPosition(mover).x, 3.0f) << "should pass through the wall";

    // The same pair on an interacting layer stops at the wall.
    BodyId stopped = Dynamic({-3.0f, 8.0f});
    Box(stopped, false, true, 10);
    BodyId wall2 = Static({3.0f, 8.0f});
    Box(wall2, false, true, 10);
    world.SetLinearVelocity(stopped, {5.0f, 0.0f});
    StepAndTake(100);
    // The wall's near face is at 3 - 0.5 = 2.5 and the tile is 0.5 wide on each side, so its
    // center can't get past about 2. The tile on the other layer had passed 3 in the same time.
    EXPECT_LT(world.GetBodyPosition(stopped).x, 2.0f);
}

TEST_F(PhysicsWorldTest, ChangingTheMatrixEndsExistingTriggerContacts) {
    BodyId cell = Static({0.0f, 0.0f});
    Box(cell, true, true, 1);
    BodyId tile = Dynamic({0.0f, 0.0f});
    Box(tile, false, true, 2);
    ASSERT_EQ(StepAndTake().size(), 1u);
    // Neither body nor collider is touched here. The change of the table alone must make the world
    // look again at contacts it already has and end this one in the next step.
    world.SetLayersInteract(1, 2, false);
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);
}

// ---- Event order

TEST_F(PhysicsWorldTest, EventsComeInTheOrderTheyArose) {
    BodyId cells = Static({0.0f, 0.0f});
    ColliderId first = world.CreateCollider(cells, {.offset = {2.0f, 0.0f}, .trigger = true});
    ColliderId second = world.CreateCollider(cells, {.offset = {5.0f, 0.0f}, .trigger = true});
    BodyId tile = Dynamic({-1.0f, 0.0f});
    ColliderId mover = Box(tile, false);
    // In two seconds the tile goes from x = -1 to about 7, into and out of both triggers. The
    // events are taken once at the end, so the queue has to keep their order across steps.
    world.SetLinearVelocity(tile, {4.0f, 0.0f});
    std::vector<ContactEvent> events = StepAndTake(100);
    ASSERT_EQ(events.size(), 4u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::Begin);
    EXPECT_TRUE(IsPair(events[0], mover, first));
    EXPECT_EQ(events[1].phase, ContactPhase::End);
    EXPECT_TRUE(IsPair(events[1], mover, first));
    EXPECT_EQ(events[2].phase, ContactPhase::Begin);
    EXPECT_TRUE(IsPair(events[2], mover, second));
    EXPECT_EQ(events[3].phase, ContactPhase::End);
    EXPECT_TRUE(IsPair(events[3], mover, second));
}

TEST_F(PhysicsWorldTest, EventsCarryUserIds) {
    BodyId cell = Static({0.0f, 0.0f});
    ColliderId trigger = world.CreateCollider(cell, {.trigger = true, .userId = 7});
    BodyId tile = Dynamic({0.0f, 0.0f});
    ColliderId link = world.CreateCollider(tile, {.userId = 9});
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    // The ids follow their colliders, and either collider may be A, so the side is looked up
    // before the id is compared.
    EXPECT_EQ(e.colliderA == trigger ? e.userIdA : e.userIdB, 7u);
    EXPECT_EQ(e.colliderA == link ? e.userIdA : e.userIdB, 9u);
    // The first take emptied the queue; without a step nothing new can be in it.
    EXPECT_TRUE(world.TakeContactEvents().empty());
}

TEST_F(PhysicsWorldTest, TriggerOnStaticReportsNoKinematicBody) {
    BodyId cell = Static({0.0f, 0.0f});
    Box(cell, true);
    // Box2D makes contacts only when at least one of the two bodies is dynamic. A kinematic body
    // over a trigger on a static one therefore gives no event, which matters when choosing body
    // types for things that must be noticed.
    BodyId kinematic = world.CreateBody({.type = BodyType::Kinematic});
    Box(kinematic, false);
    EXPECT_EQ(Describe(StepAndTake(3)), "none");
}

// ---- Spring joint

struct SpringCase {
    // Where the tile's center starts, measured from the anchor and not from the world's origin.
    glm::vec2 start;
    float mass;
};
void PrintTo(const SpringCase& c, std::ostream* os) {
    *os << "start (" << c.start.x << ", " << c.start.y << "), mass " << c.mass;
}

class SpringPull : public PhysicsWorldTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringPull, SettlesOnAStaticAnchorWithinHalfASecondWithoutOvershoot) {
    const SpringCase& c = GetParam();
    const glm::vec2 anchor{2.0f, 1.0f};
    BodyId cell = Static({0.0f, 0.0f});
    BodyId tile = world.CreateBody({.position = anchor + c.start,
                                    .linearDamping = TILE_LINEAR_DAMPING,
                                    .fixedRotation = true,
                                    .mass = c.mass});
    Box(tile, false, true, 0, {0.8f, 0.8f});
    // The spring holds the tile at a point off its center, so it is this point, not the center,
    // that must come to rest on the anchor.
    const glm::vec2 tileLink{0.1f, -0.1f};
    JointId spring = world.CreateSpringJoint({.bodyA = cell,
                                              .bodyB = tile,
                                              .localAnchorA = anchor,
                                              .localAnchorB = tileLink,
                                              .distance = 0.0f,
                                              .frequency = SPRING_FREQUENCY,
                                              .dampingRatio = SPRING_DAMPING_RATIO});
    ASSERT_TRUE(spring.IsValid());
    // Distance between the two joined points at the start. For a start of (0.5, 0) the offset is
    // (0.6, -0.1), about 0.61 long; dividing by that length gives the direction the tile is pulled
    // along.
    const float startLength = std::hypot(c.start.x + tileLink.x, c.start.y + tileLink.y);
    const glm::vec2 along{(c.start.x + tileLink.x) / startLength,
                          (c.start.y + tileLink.y) / startLength};
    float overshoot = 0.0f;
    for (int i = 0; i < 25; ++i) {
        world.Step(STEP);
        // The tile can't rotate, so its link point is simply its position plus the local offset.
        glm::vec2 d = world.GetBodyPosition(tile) + tileLink - anchor;
        // Projects the offset on the starting direction. It is positive while the tile is still on
        // its own side, so the negated value grows only once the tile has passed the anchor: a
        // projection of -0.02 counts as 0.02 of overshoot.
        overshoot = std::max(overshoot, -(d.x * along.x + d.y * along.y));
    }
    glm::vec2 d = world.GetBodyPosition(tile) + tileLink - anchor;
    EXPECT_LT(std::hypot(d.x, d.y), 0.02f) << "after 0.5 s";
    EXPECT_LT(overshoot, 0.01f);
}

// The last case is five times as heavy but has to meet the same limits, so a spring given by its
// frequency must settle alike for any of these masses.
INSTANTIATE_TEST_SUITE_P(Offsets, SpringPull,
                         ::testing::Values(SpringCase{{0.5f, 0.0f}, 1.0f},
                                           SpringCase{{-0.3f, 0.4f}, 1.0f},
                                           SpringCase{{0.05f, -0.1f}, 1.0f},
                                           SpringCase{{0.4f, 0.4f}, 5.0f}));

TEST_F(PhysicsWorldTest, SpringKeepsItsSettingsAndDiesWithItsBody) {
    BodyId cell = Static({0.0f, 0.0f});
    BodyId tile = Dynamic({1.0f, 0.0f});
    SpringJointDef def{.bodyA = cell,
                       .bodyB = tile,
                       .localAnchorA = {0.0f, 0.3f},
                       .localAnchorB = {0.2f, 0.0f},
                       .distance = 0.0f,
                       .frequency = 1.3f,
                       .dampingRatio = 0.5f};
    JointId spring = world.CreateSpringJoint(def);
    // Reads the settings back from the world. Each value is compared exactly, so they may not
    // drift by being converted to the engine's form and back.
    std::optional<SpringJointDef> back = world.GetSpringJoint(spring);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bodyA, cell);
    EXPECT_EQ(back->bodyB, tile);
    EXPECT_EQ(back->localAnchorA, def.localAnchorA);
    EXPECT_EQ(back->localAnchorB, def.localAnchorB);
    EXPECT_EQ(back->distance, 0.0f);
    EXPECT_EQ(back->frequency, 1.3f);
    EXPECT_EQ(back->dampingRatio, 0.5f);

    // Destroying either body takes the joint with it, and the joint's id goes stale. Asking for
    // its settings then gives nullopt.
    world.DestroyBody(tile);
    EXPECT_FALSE(world.JointExists(spring));
    EXPECT_FALSE(world.GetSpringJoint(spring).has_value());
    world.DestroyJoint(spring);  // Stale id: nothing happens.
    StepAndTake();
}

TEST_F(PhysicsWorldTest, SpringDestroyedAtRunTimeStopsPulling) {
    BodyId cell = Static({0.0f, 0.0f});
    BodyId tile = Dynamic({1.0f, 0.0f});
    JointId spring = world.CreateSpringJoint(
        {.bodyA = cell, .bodyB = tile, .frequency = 1.3f, .dampingRatio = 0.5f});
    StepAndTake(5);
    world.DestroyJoint(spring);
    EXPECT_FALSE(world.JointExists(spring));
    // The tile picked up speed while the spring pulled it. With that removed, any movement in the
    // next 20 steps could only come from a joint that is still at work, which is why the positions
    // must be exactly equal.
    world.SetLinearVelocity(tile, {0.0f, 0.0f});
    const glm::vec2 before = world.GetBodyPosition(tile);
    StepAndTake(20);
    EXPECT_EQ(world.GetBodyPosition(tile), before);
}

TEST_F(PhysicsWorldTest, SidewaysMotionNeedsBodyDampingToSettle) {
    BodyId cell = Static({0.0f, 0.0f});
    // Each call adds another tile and spring to the same world. The tiles have no colliders, so
    // the one from the first run can't disturb the second.
    auto run = [&](float damping) {
        BodyId tile = world.CreateBody(
            {.position = {0.5f, 0.0f}, .linearDamping = damping, .fixedRotation = true});
        // The push is at right angles to the spring. The joint's damping acts along the line
        // between its points, so sideways motion dies away only through the body's own damping.
        world.SetLinearVelocity(tile, {0.0f, 1.0f});
        world.CreateSpringJoint({.bodyA = cell,
                                 .bodyB = tile,
                                 .frequency = SPRING_FREQUENCY,
                                 .dampingRatio = SPRING_DAMPING_RATIO});
        for (int i = 0; i < 200; ++i) {
            world.Step(STEP);
        }
        glm::vec2 p = world.GetBodyPosition(tile);
        return std::hypot(p.x, p.y);
    };
    EXPECT_GT(run(0.0f), 0.05f) << "orbits without body damping";
    EXPECT_LT(run(TILE_LINEAR_DAMPING), 0.02f);
}

TEST_F(PhysicsWorldTest, SpringSilencesItsTwoBodiesUnlessCollideConnected) {
    BodyId cell = Static({0.0f, 0.0f});
    Box(cell, true);
    BodyId tile = Dynamic({0.1f, 0.0f});
    Box(tile, false);
    ASSERT_EQ(StepAndTake().size(), 1u);
    // The trigger contact exists before the spring does. Joining the two bodies without
    // collideConnected has to end it, although they still overlap.
    JointId spring = world.CreateSpringJoint({.bodyA = cell, .bodyB = tile, .frequency = 1.3f});
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);

    world.DestroyJoint(spring);
    // Once the spring is gone the pair may touch again and gives one new begin. The spring made
    // next allows contact, so it must leave this one alone: no end and no second begin.
    events = StepAndTake(2);
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::Begin);

    world.CreateSpringJoint(
        {.bodyA = cell, .bodyB = tile, .frequency = 1.3f, .collideConnected = true});
    EXPECT_EQ(Describe(StepAndTake(3)), "none");
}

TEST_F(PhysicsWorldTest, SpringNeedsTwoDifferentBodies) {
    BodyId tile = Dynamic({0.0f, 0.0f});
    // One body joined to itself and one unknown body id are both refused: the caller gets an
    // invalid id, and the log gets one line for each.
    EXPECT_FALSE(world.CreateSpringJoint({.bodyA = tile, .bodyB = tile}).IsValid());
    EXPECT_FALSE(world.CreateSpringJoint({.bodyA = tile, .bodyB = BodyId{999}}).IsValid());
    EXPECT_EQ(logLines.size(), 2u);
}

// ---- Forces and teleports

TEST_F(PhysicsWorldTest, ForceActsForOneStepAndAddsUp) {
    BodyId tile = Dynamic({0.0f, 0.0f}, 2.0f);
    Box(tile, false);
    EXPECT_FLOAT_EQ(world.GetMass(tile), 2.0f);
    // Forces given before a step add up. With mass 2 and a step of 0.02 s, 10 gives 10 / 2 * 0.02
    // = 0.1 and -4 gives -0.04.
    world.AddForce(tile, {10.0f, 0.0f});
    world.AddForce(tile, {0.0f, -4.0f});
    world.Step(STEP);
    // v = F / m * dt
    EXPECT_NEAR(world.GetLinearVelocity(tile).x, 0.1f, 1e-5f);
    EXPECT_NEAR(world.GetLinearVelocity(tile).y, -0.04f, 1e-5f);
    // No force is added before this second step, so the velocity has to stay at 0.1 and not grow
    // to 0.2.
    world.Step(STEP);
    EXPECT_NEAR(world.GetLinearVelocity(tile).x, 0.1f, 1e-5f) << "the force must be used up";
}

TEST_F(PhysicsWorldTest, ForceWakesASleepingBody) {
    BodyId tile = Dynamic({0.0f, 0.0f});
    Box(tile, false);
    SleepUntilAsleep(tile);
    // A sleeping body isn't moved by the step, so AddForce has to wake it or the force would have
    // no effect.
    world.AddForce(tile, {50.0f, 0.0f});
    world.Step(STEP);
    EXPECT_GT(world.GetBodyPosition(tile).x, 0.0f);
}

TEST_F(PhysicsWorldTest, MassSurvivesColliderChanges) {
    BodyId tile = Dynamic({0.0f, 0.0f}, 3.0f);
    ColliderId a = Box(tile, false);
    // Box2D works out a body's mass from its shapes whenever one is added or removed. The mass
    // given to the body has to win over that each time a collider is changed.
    ColliderId b = world.CreateCollider(tile, {.size = {0.2f, 0.2f}, .offset = {0.5f, 0.0f}});
    EXPECT_FLOAT_EQ(world.GetMass(tile), 3.0f);
    world.SetColliderEnabled(b, false);
    world.SetColliderTrigger(a, true);
    EXPECT_FLOAT_EQ(world.GetMass(tile), 3.0f);
    // Set while one collider is off, so switching that one on again must bring back the new 0.5
    // and not the 3.0 from before. Even with no collider left the mass stays.
    world.SetMass(tile, 0.5f);
    world.SetColliderEnabled(b, true);
    EXPECT_FLOAT_EQ(world.GetMass(tile), 0.5f);
    world.DestroyCollider(a);
    world.DestroyCollider(b);
    EXPECT_FLOAT_EQ(world.GetMass(tile), 0.5f);
}

TEST_F(PhysicsWorldTest, TeleportMovesWakesAndBeginsContacts) {
    BodyId cell = Static({5.0f, 5.0f});
    ColliderId trigger = Box(cell, true);
    BodyId tile = Dynamic({0.0f, 0.0f});
    ColliderId link = Box(tile, false);
    SleepUntilAsleep(tile);

    world.SetBodyTransform(tile, {5.1f, 4.9f}, 0.25f);
    // The new place can be read at once, before a step. The contact with the trigger there comes
    // with the next one.
    EXPECT_EQ(world.GetBodyPosition(tile), glm::vec2(5.1f, 4.9f));
    EXPECT_FLOAT_EQ(world.GetBodyAngle(tile), 0.25f);
    EXPECT_TRUE(world.IsAwake(tile));
    std::vector<ContactEvent> events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_TRUE(IsPair(events[0], link, trigger));
    EXPECT_EQ(events[0].phase, ContactPhase::Begin);

    // Jumping away counts as leaving: the next step reports the end, though the tile never moved
    // across the trigger's edge.
    world.SetBodyTransform(tile, {-5.0f, 0.0f}, 0.0f);
    events = StepAndTake();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);
}

// ---- Queries

TEST_F(PhysicsWorldTest, PointQueryRespectsMaskAndEnabledAndSeesTriggers) {
    // Masks have one bit per layer: layer 10 is 1 << 10 = 1024.
    constexpr std::uint32_t LAYER_10 = 1024;
    BodyId tile = Dynamic({0.0f, 0.0f});
    ColliderId onTen = Box(tile, true, true, 10);
    BodyId other = Dynamic({0.2f, 0.0f});
    ColliderId onThree = Box(other, false, true, 3);
    BodyId third = Static({-0.2f, 0.0f});
    ColliderId offTen = Box(third, false, false, 10);

    EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}, LAYER_10), onTen);
    // The point lies inside the three boxes, but the third is still disabled. The other two come
    // back in the order they were made, and the trigger is found just like the solid one.
    EXPECT_EQ(world.OverlapPointAll({0.1f, 0.1f}, ~0u), (std::vector<ColliderId>{onTen, onThree}));
    EXPECT_FALSE(world.OverlapPoint({0.1f, 0.1f}, 1u << 4).IsValid());
    EXPECT_FALSE(world.OverlapPoint({3.0f, 0.0f}, ~0u).IsValid());

    world.SetColliderEnabled(offTen, true);
    EXPECT_EQ(world.OverlapPointAll({0.1f, 0.1f}, LAYER_10),
              (std::vector<ColliderId>{onTen, offTen}));
    // With the first match switched off, the single-point query goes on to the next collider on
    // that layer instead of giving up.
    world.SetColliderEnabled(onTen, false);
    EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}, LAYER_10), offTen);
}

TEST_F(PhysicsWorldTest, PolygonColliderIsQueriedByItsShape) {
    BodyId tile = Static({1.0f, 0.0f});
    ColliderId triangle = world.CreateCollider(
        tile, {.shape = ColliderShape::Polygon, .points = {{0, 0}, {1, 0}, {0, 1}}, .layer = 10});
    ASSERT_TRUE(triangle.IsValid());
    // The points are relative to the body at x = 1, so this is (0.2, 0.2) in the triangle, below
    // the line x + y = 1. The next point is (0.8, 0.8): outside the triangle but still in its
    // bounding box, so a test of the box alone would get it wrong.
    EXPECT_EQ(world.OverlapPoint({1.2f, 0.2f}, 1024), triangle);
    EXPECT_FALSE(world.OverlapPoint({1.8f, 0.8f}, 1024).IsValid()) << "outside the hypotenuse";
}

TEST_F(PhysicsWorldTest, RayCastHitsNearestOnMask) {
    BodyId near = Static({3.0f, 0.0f});
    // A trigger, so the first cast also shows that rays stop at triggers.
    ColliderId nearBox = Box(near, true, true, 2);
    BodyId far = Static({6.0f, 0.0f});
    ColliderId farBox = Box(far, false, true, 10);

    auto hit = world.RayCast({0.0f, 0.0f}, {2.0f, 0.0f}, PhysicsWorld::UNLIMITED_DISTANCE, ~0u);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, nearBox);
    // The near face is at 3 - 0.5 = 2.5. The direction given is two units long, yet the distance
    // is in world units and not in multiples of that direction.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

    hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, PhysicsWorld::UNLIMITED_DISTANCE, 1024);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, farBox);
    // The far box begins at 6 - 0.5 = 5.5, beyond the reach of 4, so there is no hit even though
    // the direction is right.
    EXPECT_FALSE(world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, 4.0f, 1024).has_value());
    EXPECT_FALSE(world.RayCast({0.0f, 0.0f}, {-1.0f, 0.0f}, 1.0e9f, ~0u).has_value());

    world.SetColliderEnabled(nearBox, false);
    hit = world.RayCast({0.0f, 0.0f}, {1.0f, 0.0f}, PhysicsWorld::UNLIMITED_DISTANCE, ~0u);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, farBox);

    // The ray has no direction and no length but starts inside the far box, which spans 5.5 to
    // 6.5. That must count as a hit at distance 0.
    hit = world.RayCast({6.1f, 0.1f}, {0.0f, 0.0f}, 0.0f, 1024);
    ASSERT_TRUE(hit.has_value()) << "a ray starting inside hits at once";
    EXPECT_EQ(hit->collider, farBox);
    EXPECT_EQ(hit->distance, 0.0f);
}

// ---- Destroying in contact

struct DestroyCase {
    const char* name;
    // Picks whether the cell with the trigger or the tile with the solid box is destroyed.
    bool destroyTriggerSide;
    // Destroys the body with its collider and joint, or else the collider alone.
    bool wholeBody;
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class DestroyInContact : public PhysicsWorldTest,
                         public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInContact, ReportsOneEndAndNothingDangles) {
    const DestroyCase& c = GetParam();
    BodyId cell = Static({0.0f, 0.0f});
    ColliderId trigger = Box(cell, true);
    BodyId tile = Dynamic({0.1f, 0.0f});
    ColliderId link = Box(tile, false);
    // The spring ties the destroyed side to a third body: one between cell and tile would keep
    // them from touching.
    BodyId anchor = Static({0.0f, 3.0f});
    JointId spring = world.CreateSpringJoint(
        {.bodyA = anchor, .bodyB = c.destroyTriggerSide ? cell : tile, .frequency = 1.3f});
    ASSERT_EQ(StepAndTake().size(), 1u);

    if (c.wholeBody) {
        world.DestroyBody(c.destroyTriggerSide ? cell : tile);
    } else {
        world.DestroyCollider(c.destroyTriggerSide ? trigger : link);
    }
    // Again no step: destroying reports the end itself, while the ids of both colliders can still
    // be named in the event.
    std::vector<ContactEvent> events = world.TakeContactEvents();
    ASSERT_EQ(events.size(), 1u) << Describe(events);
    EXPECT_EQ(events[0].phase, ContactPhase::End);
    EXPECT_TRUE(IsPair(events[0], link, trigger));
    EXPECT_FALSE(world.ColliderExists(c.destroyTriggerSide ? trigger : link));
    // The spring hangs on the body, so it outlives the loss of a collider and goes only when the
    // body does.
    EXPECT_EQ(world.JointExists(spring), !c.wholeBody);
    EXPECT_EQ(Describe(StepAndTake(10)), "none");

    // Every call with the dead ids is a no-op.
    ColliderId dead = c.destroyTriggerSide ? trigger : link;
    world.SetColliderEnabled(dead, true);
    world.SetColliderTrigger(dead, false);
    world.DestroyCollider(dead);
    EXPECT_FALSE(world.IsColliderEnabled(dead));
    if (c.wholeBody) {
        BodyId body = c.destroyTriggerSide ? cell : tile;
        world.SetBodyTransform(body, {1.0f, 1.0f}, 0.0f);
        world.AddForce(body, {1.0f, 0.0f});
        world.DestroyBody(body);
        EXPECT_FALSE(world.BodyExists(body));
        // A dead body can't get a collider: the call returns an invalid id, as it does for a bad
        // definition.
        EXPECT_FALSE(world.CreateCollider(body, {}).IsValid());
    }
    EXPECT_EQ(Describe(StepAndTake(2)), "none");
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyInContact,
                         ::testing::Values(DestroyCase{"TriggerCollider", true, false},
                                           DestroyCase{"TileCollider", false, false},
                                           DestroyCase{"TriggerBody", true, true},
                                           DestroyCase{"TileBody", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bad definitions

struct BadColliderCase {
    const char* name;
    ColliderDef def;
};
void PrintTo(const BadColliderCase& c, std::ostream* os) {
    *os << c.name;
}

class BadCollider : public PhysicsWorldTest,
                    public ::testing::WithParamInterface<BadColliderCase> {};

TEST_P(BadCollider, LogsAndMakesNothing) {
    BodyId tile = Dynamic({0.0f, 0.0f});
    EXPECT_FALSE(world.CreateCollider(tile, GetParam().def).IsValid());
    EXPECT_EQ(logLines.size(), 1u);
    // A refused collider must leave the body and the world in a state that can still be stepped.
    StepAndTake();
}

// The polygons fail in different ways: too few points, nine where Box2D by default takes at most
// eight, three on one line and so without area, and three so close together that Box2D would merge
// them into one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCollider,
    ::testing::Values(
        BadColliderCase{"ZeroWidthBox", {.size = {0.0f, 1.0f}}},
        BadColliderCase{"NegativeBox", {.size = {1.0f, -1.0f}}},
        BadColliderCase{"TwoPoints", {.shape = ColliderShape::Polygon, .points = {{0, 0}, {1, 0}}}},
        BadColliderCase{"NinePoints",
                        {.shape = ColliderShape::Polygon,
                         .points = {{0, 0},
                                    {1, 0},
                                    {2, 1},
                                    {2, 2},
                                    {1, 3},
                                    {0, 3},
                                    {-1, 2},
                                    {-1, 1},
                                    {-0.5f, 0.2f}}}},
        BadColliderCase{"Collinear",
                        {.shape = ColliderShape::Polygon, .points = {{0, 0}, {1, 1}, {2, 2}}}},
        BadColliderCase{
            "Welded",
            {.shape = ColliderShape::Polygon, .points = {{0, 0}, {0.001f, 0}, {0, 0.001f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, OutOfRangeLayerFallsBackToZero) {
    BodyId tile = Dynamic({0.0f, 0.0f});
    // Layers are bits of a 32-bit mask, so 40 has no bit. The collider is still made, on layer 0,
    // with a line in the log. The table call with -1 adds the second line.
    ColliderId box = world.CreateCollider(tile, {.layer = 40});
    ASSERT_TRUE(box.IsValid());
    EXPECT_EQ(world.GetColliderLayer(box), 0);
    world.SetLayersInteract(-1, 3, false);
    EXPECT_EQ(logLines.size(), 2u);
}

}  // namespace
