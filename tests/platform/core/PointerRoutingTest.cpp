// How the frame loop routes one pointer press: UI first, then the world, then press/drag/up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Screen.h"

using namespace platform;

namespace {

// Picks the object registered at the exact world point; stands in for the physics world so
// the routing rules can be seen on their own.
class PointPicker : public PhysicsSystem {
public:
    void Step(Scene&, float) override { ++steps; }
    // Returns target whatever the point is, and keeps the point so that a test can check the
    // conversion from screen to world.
    SceneObject* PickObject(Scene&, glm::vec2 world) override {
        lastPick = world;
        return target.Get();
    }
    // A Ref reads null once its object is destroyed, so the picker cannot hand out a dead tile.
    Ref<SceneObject> target;
    glm::vec2 lastPick{0, 0};
    int steps = 0;
};

// Stands in for the UI. Its answer to PointerDown decides who owns the press, and the counters
// show whether the drags and the release follow to the same owner.
class WidgetLayer : public PointerCapture {
public:
    bool PointerDown(Scene&, glm::vec2) override { return takes; }
    void PointerDrag(Scene&, glm::vec2) override { ++drags; }
    void PointerUp(Scene&, glm::vec2) override { ++ups; }
    bool takes = false;
    int drags = 0;
    int ups = 0;
};

class PressLog : public Component {
public:
    // Marks this component as the receiver; the link child has none, so a hit on it has to climb
    // to the tile.
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { events.push_back("down"); }
    void OnPointerDrag(const PointerEvent& e) override {
        events.push_back("drag");
        travel = e.maxTravel;
    }
    void OnPointerUp(const PointerEvent&) override { events.push_back("up"); }
    std::vector<std::string> events;
    float travel = 0;
};

class PointerRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen's middle is (270, 480), which a camera at the origin maps to world (0, 0).
        Screen::Set(540, 960);
        SceneObject* cam = scene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 5;
        tile = scene().CreateObject("tile");
        link = scene().CreateObject("Link", tile);
        log = tile->AddComponent<PressLog>();
        engine.SetPhysics(&picker);
        engine.SetPointerCapture(&widgets);
    }
    Scene& scene() { return SceneManager::ActiveScene(); }
    // One call is one frame, so a press, its drags and its release need a call each.
    void Pointer(glm::vec2 at, bool down, bool held, bool up) {
        engine.RunFrame(1.0f / 60, testsupport::PointerAt(at, down, held, up));
    }

    // Declared before the engine, so it is built first and destroyed last.
    testsupport::EngineReset reset;
    Engine engine;
    PointPicker picker;
    WidgetLayer widgets;
    SceneObject* tile = nullptr;
    SceneObject* link = nullptr;
    PressLog* log = nullptr;
};

}  // namespace

TEST_F(PointerRoutingTest, PressOnChildColliderReachesParentThenDragsAndReleasesAnywhere) {
    picker.target = link;  // the hit collider sits on a child without pointer handlers
    Pointer({270, 480}, true, true, false);
    EXPECT_FLOAT_EQ(picker.lastPick.x, 0);
    EXPECT_FLOAT_EQ(picker.lastPick.y, 0);
    picker.target = nullptr;  // the pointer leaves the tile: drag and up still go to it
    Pointer({300, 480}, false, true, false);
    Pointer({330, 480}, false, true, false);
    Pointer({330, 480}, false, false, true);
    Pointer({330, 480}, false, false, false);
    // The last call, with nothing pressed or held, adds no event.
    const std::vector<std::string> expected = {"down", "drag", "drag", "up"};
    EXPECT_EQ(log->events, expected);
    // Travel is in screen pixels: from 270 to 330 is 60.
    EXPECT_FLOAT_EQ(log->travel, 60);
}

TEST_F(PointerRoutingTest, PressTakenByAWidgetNeverReachesTheWorld) {
    picker.target = tile;
    widgets.takes = true;
    Pointer({270, 480}, true, true, false);
    Pointer({280, 480}, false, true, false);
    Pointer({280, 480}, false, false, true);
    EXPECT_TRUE(log->events.empty());
    // The drag and the release go to the layer that took the press, though the picker would have
    // offered the tile.
    EXPECT_EQ(widgets.drags, 1);
    EXPECT_EQ(widgets.ups, 1);
}

TEST_F(PointerRoutingTest, TargetDestroyedMidPressIsForgotten) {
    picker.target = tile;
    Pointer({270, 480}, true, true, false);
    // Destruction waits for the end of the next frame, so the release comes when the tile is gone.
    // From then on log dangles and must not be read.
    scene().Destroy(tile);
    Pointer({270, 480}, false, true, false);
    Pointer({270, 480}, false, false, true);  // nothing left to receive it; must not crash
    SUCCEED();
}

TEST_F(PointerRoutingTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(1.0f / 60, {});
    }
    // Sixty frames make one second of game time, which is 50 steps of 0.02 s.
    EXPECT_EQ(picker.steps, 50);
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(1.0f / 60, {});
    }
    // With the time scale at zero no game time builds up, so no step comes due.
    EXPECT_EQ(picker.steps, 50);
}
