// Presses on widgets, driven through the frame loop: topmost first, a taken press never reaches
// the world, buttons click on release over them, switched-off controls ignore presses, toggles
// report each change once, sliders clamp and follow the drag.
#include <gtest/gtest.h>

#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiToggle.h"

using namespace platform;

namespace {

// Stands in for the physics world: every press that reaches it lands on the tile.
class TilePicker : public PhysicsSystem {
public:
    void Step(Scene&, float) override {}
    SceneObject* PickObject(Scene&, glm::vec2) override { return target.Get(); }
    Ref<SceneObject> target;
};

class PressCounter : public Component {
public:
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { ++downs; }
    int downs = 0;
};

class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960, 1);
        SceneObject* cam = scene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        SceneObject* tile = scene().CreateObject("tile");
        world = tile->AddComponent<PressCounter>();
        picker.target = tile;
        engine.SetPhysics(&picker);
        engine.SetPointerCapture(&ui);
        canvas = scene().CreateObject("Canvas");
        canvas->AddComponent<UiElement>()->Stretch();
    }
    Scene& scene() { return SceneManager::ActiveScene(); }
    // A 100×100 point widget centred at (cx, cy) pixels (density 1).
    SceneObject* Widget(const char* name, glm::vec2 centre, SceneObject* parent = nullptr) {
        SceneObject* o = scene().CreateObject(name, parent ? parent : canvas);
        o->AddComponent<UiElement>()->Place({0, 0}, centre - glm::vec2(50, 50), {100, 100});
        o->GetComponent<UiElement>()->pivot = {0, 0};
        return o;
    }
    UiButton* Button(const char* name, glm::vec2 centre, int* clicks) {
        SceneObject* o = Widget(name, centre);
        o->AddComponent<UiImage>()->sprite = "button";
        auto* b = o->AddComponent<UiButton>();
        b->AddClickHandler([clicks] { ++*clicks; });
        return b;
    }
    void Frame(glm::vec2 at, bool down, bool held, bool up) {
        engine.RunFrame(1.0f / 60, testsupport::PointerAt(at, down, held, up));
    }
    void Tap(glm::vec2 at) { Drag(at, at); }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Frame(from, true, true, false);
        Frame(to, false, true, false);
        Frame(to, false, false, true);
    }

    testsupport::EngineReset reset;
    Engine engine;
    TilePicker picker;
    UiSystem ui;
    PressCounter* world = nullptr;
    SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(UiInputTest, ButtonClicksOnReleaseOverItAndThePressNeverReachesTheWorld) {
    int clicks = 0;
    Button("Pause", {100, 100}, &clicks);
    Frame({100, 100}, true, true, false);
    EXPECT_EQ(clicks, 0);  // not on the press
    Frame({100, 100}, false, false, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world->downs, 0);

    Drag({100, 100}, {300, 300});  // slid off before letting go: no click
    EXPECT_EQ(clicks, 1);
    Tap({400, 600});  // beside every widget: the world gets it
    EXPECT_EQ(world->downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, TapWhoseDownAndUpFallIntoOneFrameStillClicks) {
    int clicks = 0;
    Button("Pause", {100, 100}, &clicks);
    Frame({100, 100}, true, false, true);
    Frame({100, 100}, false, false, false);
    EXPECT_EQ(clicks, 1);
    Tap({100, 100});  // and the next press is a fresh one
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, TopmostWidgetTakesThePressAndAModalDimLayerBlocksEverythingBelow) {
    int lower = 0;
    int upper = 0;
    Button("Lower", {100, 100}, &lower);
    Button("Upper", {130, 130}, &upper);  // later sibling: drawn on top where they overlap
    Tap({120, 120});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);

    SceneObject* menu = scene().CreateObject("PauseMenu", canvas);
    menu->AddComponent<UiElement>()->Stretch();
    menu->AddComponent<UiImage>()->color = Color::Black().WithAlpha(0.5f);
    int resume = 0;
    SceneObject* resumeButton = Widget("Resume", {270, 480}, menu);
    resumeButton->AddComponent<UiImage>();
    resumeButton->AddComponent<UiButton>()->AddClickHandler([&] { ++resume; });
    Tap({120, 120});
    Tap({500, 900});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(world->downs, 0);
    Tap({270, 480});
    EXPECT_EQ(resume, 1);

    menu->SetActive(false);  // the menu closes: the world is reachable again
    Tap({500, 900});
    EXPECT_EQ(world->downs, 1);
}

TEST_F(UiInputTest, PressOnAChildImageActsOnTheButtonAbove) {
    int clicks = 0;
    UiButton* hint = Button("HintButton", {100, 100}, &clicks);
    Widget("Bulb", {100, 100}, &hint->Object())->AddComponent<UiImage>()->sprite = "icon_hint";
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, SwitchedOffButtonIgnoresPressesButStillShieldsTheWorld) {
    int clicks = 0;
    UiButton* hint = Button("HintButton", {100, 100}, &clicks);
    hint->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(world->downs, 0);
    EXPECT_FALSE(hint->IsPressed());
    hint->Click();  // from code neither
    EXPECT_EQ(clicks, 0);

    hint->SetEnabled(true);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);

    Frame({100, 100}, true, true, false);
    hint->SetEnabled(false);  // switched off mid-press (the win): the release does nothing
    Frame({100, 100}, false, false, true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, ToggleReportsEachChangeOnceWhetherByPressOrByCode) {
    SceneObject* o = Widget("SoundToggle", {100, 100});
    SceneObject* mark = Widget("Check", {100, 100}, o);
    auto* toggle = o->AddComponent<UiToggle>();
    toggle->checkmark = mark;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->AddValueChangedHandler([&](bool on) { changes.push_back(on); });

    Tap({100, 100});
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(mark->ActiveSelf());
    toggle->SetIsOn(true);  // no change, no call
    EXPECT_EQ(changes.size(), 1u);
    toggle->SetIsOn(false);
    Tap({100, 100});
    Drag({100, 100}, {400, 400});  // released elsewhere: stays as it is
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(toggle->IsOn());

    toggle->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UiInputTest, SliderClampsItsValueAndFollowsTheDragOnlyWhenInteractable) {
    SceneObject* o = Widget("Volume", {150, 100});  // x from 100 to 200
    auto* slider = o->AddComponent<UiSlider>();
    std::vector<float> values;
    slider->AddValueChangedHandler([&](float v) { values.push_back(v); });
    slider->minValue = 0;
    slider->maxValue = 3;
    slider->SetValue(5);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    slider->SetValue(-1);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    slider->SetValue(2);
    slider->maxValue = 1;  // a lowered maximum also lowers the value read
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
    slider->maxValue = 4;
    slider->SetValue(0);
    values.clear();

    Frame({125, 100}, true, true, false);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    Frame({175, 100}, false, true, false);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    Frame({900, 100}, false, true, false);  // past the end: the maximum
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    Frame({900, 100}, false, false, true);
    EXPECT_EQ(values, (std::vector<float>{1, 3, 4}));
    EXPECT_EQ(world->downs, 0);

    slider->interactable = false;  // a progress bar: shields the world, does not move
    Drag({125, 100}, {150, 100});
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    EXPECT_EQ(world->downs, 0);

    slider->minValue = slider->maxValue = 2;  // no range: no division by zero
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
}

TEST_F(UiInputTest, ButtonDestroyedByItsOwnClickHandlerIsSafe) {
    int clicks = 0;
    UiButton* button = Button("Close", {100, 100}, &clicks);
    button->AddClickHandler([this, button] { scene().Destroy(&button->Object()); });
    button->AddClickHandler([&] { ++clicks; });
    Tap({100, 100});
    EXPECT_EQ(clicks, 2);
    Tap({100, 100});  // gone: the press falls through to the world
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(world->downs, 1);
}
