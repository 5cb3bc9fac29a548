// Anchored layout in points: corners stay put and sizes stay physical from 9:16 to 3:4, nested
// widgets follow their parent, and the draw list comes out in tree order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// A screen in pixels with its density, the number of pixels per point. Layout values are given in
// points, so the tests multiply them by the density to get the expected pixels.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    float density;
};

// Makes GoogleTest show the screen in failure messages rather than the struct's bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " at density " << c.density;
}

class UiLayoutTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override { Screen::Set(GetParam().width, GetParam().height, GetParam().density); }
    // The screen size is global state, so it is set back for tests that run later in the same
    // process.
    void TearDown() override { Screen::Set(540, 960, 1); }
    Scene& scene() { return SceneManager::ActiveScene(); }
    // Without a parent the widget is a root and is laid out against the whole screen.
    UiElement* Widget(const char* name, SceneObject* parent = nullptr) {
        return scene().CreateObject(name, parent)->AddComponent<UiElement>();
    }

    testsupport::EngineReset reset;
};

}  // namespace

TEST_P(UiLayoutTest, TopRightPauseButtonStaysInsideAndKeepsItsSizeInPoints) {
    const float d = GetParam().density;
    const float w = static_cast<float>(GetParam().width);
    const float h = static_cast<float>(GetParam().height);
    UiElement* canvas = Widget("Canvas");
    canvas->Stretch();
    UiElement* pause = Widget("PauseButton", &canvas->Object());
    // Anchor and pivot are both the top right corner here, and y grows upwards, so negative
    // offsets move the button inwards. On the 1080 pixel screen with density 3 the right edge is
    // at 1080 - 48 = 1032 and the width is 56 × 3 = 168.
    pause->Place({1, 1}, {-16, -16}, {56, 56});

    const UiRect r = pause->ScreenRect();
    EXPECT_FLOAT_EQ(r.Width(), 56 * d);
    EXPECT_FLOAT_EQ(r.Height(), 56 * d);
    EXPECT_FLOAT_EQ(r.max.x, w - 16 * d);
    EXPECT_FLOAT_EQ(r.max.y, h - 16 * d);
    EXPECT_GE(r.min.x, 0);
    EXPECT_GE(r.min.y, 0);
}

TEST_P(UiLayoutTest, NestedWidgetsAnchorToTheirParentRectAndFollowItsScale) {
    const float d = GetParam().density;
    UiElement* card = Widget("Card");
    card->Place({0.5f, 0.5f}, {0, 0}, {300, 200});
    SceneObject* group = scene().CreateObject("Group", &card->Object());  // no UiElement: skipped
    UiElement* ok = Widget("OkButton", group);
    // Equal anchors pin the button to one point, the middle of the card's bottom edge. As the
    // pivot is the button's own bottom middle, the offset of 20 is the gap between the two bottom
    // edges.
    ok->anchorMin = ok->anchorMax = {0.5f, 0};
    ok->pivot = {0.5f, 0};
    ok->offset = {0, 20};
    ok->size = {120, 56};

    const UiRect c = card->ScreenRect();
    // With no offset from the centre anchor, the card's middle is the middle of the screen at any
    // density.
    EXPECT_FLOAT_EQ(c.Center().x, GetParam().width / 2.0f);
    EXPECT_FLOAT_EQ(c.Center().y, GetParam().height / 2.0f);
    UiRect b = ok->ScreenRect();
    EXPECT_FLOAT_EQ(b.min.y, c.min.y + 20 * d);
    EXPECT_FLOAT_EQ(b.Center().x, c.Center().x);
    EXPECT_FLOAT_EQ(b.Width(), 120 * d);

    // A menu scaling in: the card shrinks about its centre and the button with it.
    card->Object().SetLocalScale({0.5f, 0.5f, 1});
    const UiRect c2 = card->ScreenRect();
    b = ok->ScreenRect();
    EXPECT_FLOAT_EQ(c2.Width(), 150 * d);
    EXPECT_FLOAT_EQ(c2.Center().x, c.Center().x);
    EXPECT_FLOAT_EQ(b.Width(), 60 * d);
    // The parent's scale applies to the offset as well as the size: at 0.5 the gap of 20 points
    // becomes 10, just as the width of 120 becomes 60.
    EXPECT_FLOAT_EQ(b.min.y, c2.min.y + 10 * d);
}

TEST_P(UiLayoutTest, StretchedBarFollowsTheScreenWidthAndNeverTurnsInsideOut) {
    const float d = GetParam().density;
    UiElement* bar = Widget("TopBar");
    // The anchors differ in x and agree in y. The width is therefore the screen's width plus
    // size.x, while the height is simply size.y. With the pivot in the middle, -32 takes 16 points
    // off each side: from 16 to 524 on the 540 pixel screen.
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    bar->size = {-32, 64};
    const UiRect r = bar->ScreenRect();
    EXPECT_FLOAT_EQ(r.min.x, 16 * d);
    EXPECT_FLOAT_EQ(r.max.x, GetParam().width - 16 * d);
    EXPECT_FLOAT_EQ(r.max.y, static_cast<float>(GetParam().height));
    EXPECT_FLOAT_EQ(r.Height(), 64 * d);

    bar->size = {-100000, 64};  // an inset wider than the screen
    // The sum of screen width and inset is far below zero here, so the width has to be clamped for
    // max not to fall left of min.
    EXPECT_GE(bar->ScreenRect().Width(), 0);
}

// The tablet pair has the same size in points (1536 / 2 = 768), so it differs in density alone.
// The phones measure 540 and 1080 / 3 = 360 points across, which varies the room for the layout
// too.
INSTANTIATE_TEST_SUITE_P(Screens, UiLayoutTest,
                         ::testing::Values(ScreenCase{"Phone9x16", 540, 960, 1},
                                           ScreenCase{"Phone9x16Dense", 1080, 1920, 3},
                                           ScreenCase{"Tablet3x4", 768, 1024, 1},
                                           ScreenCase{"Tablet3x4Dense", 1536, 2048, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class UiDrawListTest : public ::testing::Test {
protected:
    // A density of 2 makes points and pixels differ, so a forgotten conversion shows up.
    void SetUp() override { Screen::Set(540, 960, 2); }
    void TearDown() override { Screen::Set(540, 960, 1); }
    Scene& scene() { return SceneManager::ActiveScene(); }
    SceneObject* Widget(const char* name, SceneObject* parent = nullptr) {
        SceneObject* o = scene().CreateObject(name, parent);
        o->AddComponent<UiElement>()->Stretch();
        return o;
    }
    // The draw list is built straight from the scene by a static call, so no frame has to run and
    // no UiSystem object is needed.
    std::vector<UiDrawItem> Draw() {
        std::vector<UiDrawItem> items;
        UiSystem::BuildDrawList(scene(), items);
        return items;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const UiDrawItem& i : Draw()) {
            // Text items are known by their text and the others by their sprite, which gives one
            // list of names in draw order.
            names.push_back(i.kind == UiDrawItem::Kind::Text ? i.text : i.sprite);
        }
        return names;
    }

    testsupport::EngineReset reset;
};

}  // namespace

TEST_F(UiDrawListTest, TreeOrderIsDrawOrderAndInactiveOrSwitchedOffWidgetsAreLeftOut) {
    SceneObject* hud = Widget("Hud");
    SceneObject* menu = Widget("Menu");
    // The bar is added after the Menu object exists, yet it is drawn before the menu's card: the
    // place in the tree decides, not the time of creation.
    Widget("Bar", hud)->AddComponent<UiImage>()->sprite = "bar";
    SceneObject* label = Widget("Label", hud);
    label->AddComponent<UiLabel>()->text = "+3";
    menu->AddComponent<UiImage>()->sprite = "card";
    Widget("Title", menu)->AddComponent<UiLabel>()->text = "Paused";
    SceneObject* hidden = Widget("Hidden", menu);
    hidden->AddComponent<UiImage>()->sprite = "hidden";
    hidden->SetActive(false);
    // Here the object stays active and just its image is switched off, whereas Hidden above is
    // inactive as a whole.
    Widget("Off", menu)->AddComponent<UiImage>()->SetEnabled(false);

    EXPECT_EQ(Names(), (std::vector<std::string>{"bar", "+3", "card", "Paused"}));
    hud->SetAsLastSibling();  // like ModalMenu::Show bringing its object in front
    EXPECT_EQ(Names(), (std::vector<std::string>{"card", "Paused", "bar", "+3"}));
}

TEST_F(UiDrawListTest, TextSizeIsInPixelsAndGroupAlphaAndDisabledLookReachTheSubtree) {
    SceneObject* menu = Widget("Menu");
    // The alpha is set on the menu alone; the button two levels down has to pick it up from its
    // ancestor.
    menu->GetComponent<UiElement>()->alpha = 0.5f;
    SceneObject* hint = Widget("HintButton", menu);
    hint->AddComponent<UiImage>()->sprite = "button";
    auto* button = hint->AddComponent<UiButton>();
    SceneObject* icon = Widget("Icon", hint);
    auto* label = icon->AddComponent<UiLabel>();
    label->text = "?";
    label->fontSize = 20;
    label->color = Color::White();

    std::vector<UiDrawItem> items = Draw();
    // The button's image and the label make two items; the UiButton component adds none of its
    // own.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[1].fontSize, 40);  // 20 points at density 2
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    EXPECT_FALSE(items[0].disabled);

    button->SetEnabled(false);  // the control stays on screen, greyed with its children
    items = Draw();
    ASSERT_EQ(items.size(), 2u);
    for (const UiDrawItem& item : items) {
        EXPECT_TRUE(item.disabled);
        // Group alpha and disabled tint multiply, so neither replaces the other. The label was
        // pure white, so a red value below 1 shows that the tint reaches its colour too.
        EXPECT_FLOAT_EQ(item.color.a, 0.5f * UiSystem::DisabledTint.a);
        EXPECT_LT(item.color.r, 1.0f);
    }

    menu->GetComponent<UiElement>()->alpha = 0;  // faded out: nothing left to draw
    EXPECT_TRUE(Draw().empty());
}

TEST_F(UiDrawListTest, SliderDrawsTrackFillToItsValueAndKnob) {
    SceneObject* o = scene().CreateObject("levelProgressSlider");
    o->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {200, 16});
    auto* slider = o->AddComponent<UiSlider>();
    slider->maxValue = 4;
    slider->SetValue(1);
    slider->knobSize = 30;
    const std::vector<UiDrawItem> items = Draw();
    ASSERT_EQ(items.size(), 3u);
    const UiRect track = items[0].rect;
    EXPECT_EQ(items[0].sprite, "sliderTrack");
    // The value 1 of 4 fills a quarter: the track is 200 points or 400 pixels wide, the fill 100
    // pixels.
    EXPECT_FLOAT_EQ(items[1].rect.Width(), track.Width() / 4);
    // The knob is centred on the end of the fill, and its 30 points become 60 pixels.
    EXPECT_FLOAT_EQ(items[2].rect.Center().x, items[1].rect.max.x);
    EXPECT_FLOAT_EQ(items[2].rect.Width(), 60);

    slider->SetValue(0);  // an empty bar draws no fill
    // The track and the knob remain.
    EXPECT_EQ(Draw().size(), 2u);
}
