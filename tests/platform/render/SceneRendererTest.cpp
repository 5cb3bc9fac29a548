// What the scene renderer puts on the screen, read back from a headless frame: world-to-screen
// placement, depth and tree order, the UI on top, 3D turns, text and lines.
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "../EngineTestSupport.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Image.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

// 30 pixels per world unit with the default camera (orthographic size 5, 300 px high).
constexpr int WIDTH = 200;
// The orthographic size is half the view's height, so the height alone sets the scale: 300 / (2 *
// 5) = 30. The 200 px width then shows x from about -3.3 to 3.3.
constexpr int HEIGHT = 300;

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color GREEN{0, 1, 0, 1};

// Compares red, green and blue and ignores alpha. The default tolerance leaves room for filtered
// edges, while RED, BLUE and GREEN differ from each other by 255 in two channels.
bool Near(Pixel p, Color c, int tolerance = 40) {
    return std::abs(p.r - Color::ToByte(c.r)) <= tolerance &&
           std::abs(p.g - Color::ToByte(c.g)) <= tolerance &&
           std::abs(p.b - Color::ToByte(c.b)) <= tolerance;
}

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen and the device get the same size, so that points projected by the camera fall on
        // the matching pixels of the frame.
        Screen::Set(WIDTH, HEIGHT, 1);
        device = RenderDevice::CreateHeadless(WIDTH, HEIGHT).Take();
        ASSERT_NE(device, nullptr);
        sprites = SpriteRegistry::Create(*device, 1).Take();
        ASSERT_NE(sprites, nullptr);
        font = FontAtlas::Create(*device).Take();
        ASSERT_NE(font, nullptr);
        renderer = std::make_unique<SceneRenderer>(*device, sprites.get(), font.get(),
                                                   &UiSystem::BuildDrawList);
        SceneObject* cameraObject = scene().CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        // The camera stands at z -10 and looks towards larger z, so among the sprites a smaller z
        // is nearer.
        cameraObject->SetLocalPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
    }
    // Screen is global state that outlives the fixture, so the size is put back for the tests that
    // follow.
    void TearDown() override { Screen::Set(540, 960, 1); }

    // Looked up on every call rather than kept, because one test resets SceneManager and then goes
    // on with the new active scene.
    Scene& scene() { return SceneManager::ActiveScene(); }

    // The position is local to the parent, if one is given, and the size is in world units: 1 is
    // 30 px with the default camera. Returns the component so that a test can change it between
    // frames.
    SpriteRenderer* Square(const char* name, glm::vec3 position, Color color,
                           glm::vec2 size = {1, 1}, SceneObject* parent = nullptr) {
        SceneObject* o = scene().CreateObject(name, parent);
        o->SetLocalPosition(position);
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sprite = "square";
        sprite->color = color;
        sprite->size = size;
        return sprite;
    }

    /// Draws the scene and reads the frame back.
    Image Frame() {
        // Each call renders again, so whatever a test changed since the last call is part of the
        // new image.
        renderer->Render(scene());
        auto image = device->ReadPixels();
        EXPECT_TRUE(image) << image.error();
        return image ? *image : Image();
    }
    /// Screen pixel of a world point, y up (rows of the image go down).
    static Pixel At(const Image& image, glm::vec2 screen) {
        return image.At(static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y));
    }
    // Projects the point at z 0. The camera is orthographic and faces along z, so the result also
    // holds for sprites at other depths.
    Pixel AtWorld(const Image& image, glm::vec2 world) {
        const glm::vec3 s = camera->WorldToScreenPoint({world, 0});
        return At(image, {s.x, s.y});
    }
    /// Pixels of row `y` (screen, y up) that match `color`.
    static int CountInRow(const Image& image, int y, Color color) {
        int n = 0;
        for (int x = 0; x < WIDTH; ++x) {
            n += Near(At(image, {x, y}), color) ? 1 : 0;
        }
        return n;
    }

    // Declared first, so it is constructed before the device and renderer and destroyed after
    // them.
    testsupport::EngineReset reset;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<SpriteRegistry> sprites;
    std::unique_ptr<FontAtlas> font;
    // Built from the device, sprites and font above, so it is declared after them and destroyed
    // before them.
    std::unique_ptr<SceneRenderer> renderer;
    // Points to a component that the scene holds. After SceneManager::Reset neither it nor
    // AtWorld, which goes through it, may be used.
    Camera* camera = nullptr;
};

// The expected pixels are worked out by hand rather than with the camera's own projection, so a
// wrong projection can't confirm itself. CameraMoved: the sprite is (1, -3) from the camera, so
// 100 + 30 = 130 and 150 - 90 = 60. Zoomed: size 2.5 gives 60 px per unit, so (1, 1) is at (160,
// 210).
struct PlacementCase {
    const char* name;
    glm::vec3 cameraPosition;
    float orthographicSize;
    glm::vec3 spritePosition;
    glm::vec2 expectedScreen;  // centre of the sprite, pixels, y up
};

class SpritePlacement : public SceneRendererTest,
                        public ::testing::WithParamInterface<PlacementCase> {};

}  // namespace

TEST_P(SpritePlacement, TintShowsAtTheCameraProjectionOfTheObject) {
    const PlacementCase& c = GetParam();
    camera->Object().SetLocalPosition(c.cameraPosition);
    camera->orthographicSize = c.orthographicSize;
    Square("Tile", c.spritePosition, RED);

    const Image image = Frame();
    // Half the width of a one-unit sprite: 15 px at size 5 and 30 px at size 2.5. The samples
    // below lie 3 px beyond that.
    const float halfPixels = 0.5f * HEIGHT / (2 * c.orthographicSize);
    EXPECT_TRUE(Near(At(image, c.expectedScreen), RED)) << Describe(At(image, c.expectedScreen));
    // Just outside the sprite on both sides: the background.
    for (float dx : {-halfPixels - 3, halfPixels + 3}) {
        const Pixel p = At(image, c.expectedScreen + glm::vec2{dx, 0});
        EXPECT_FALSE(Near(p, RED)) << "dx " << dx << ": " << Describe(p);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacement,
    ::testing::Values(PlacementCase{"Centre", {0, 0, -10}, 5, {0, 0, 0}, {100, 150}},
                      PlacementCase{"RightAndDown", {0, 0, -10}, 5, {2, -1, 0}, {160, 120}},
                      PlacementCase{"CameraMoved", {1, 2, -10}, 5, {2, -1, 0}, {130, 60}},
                      PlacementCase{"Zoomed", {0, 0, -10}, 2.5f, {1, 1, 3}, {160, 210}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SceneRendererTest, NearerOfTwoOverlappingSpritesWinsWhateverTheirOrder) {
    struct Case {
        float firstZ, secondZ;
        Color expected;
    };
    // Second is the later sibling and would cover First by tree order alone, so the two RED cases
    // show that depth is compared first.
    for (const Case c : {Case{0, 1, RED}, Case{1, 0, BLUE}, Case{-1, 0, RED}}) {
        SceneObject* pair = scene().CreateObject("Pair");
        Square("First", {0, 0, c.firstZ}, RED, {1, 1}, pair);
        Square("Second", {0, 0, c.secondZ}, BLUE, {1, 1}, pair);
        const Pixel p = AtWorld(Frame(), {0, 0});
        EXPECT_TRUE(Near(p, c.expected)) << c.firstZ << " vs " << c.secondZ << ": " << Describe(p);
        // Removes the pair at once, or it would still be in the scene and could cover the next
        // case's sprites.
        scene().DestroyImmediate(pair);
    }
}

TEST_F(SceneRendererTest, EqualDepthFollowsSiblingOrderAndChildrenDrawOverTheirParent) {
    SceneObject* board = scene().CreateObject("Board");
    SpriteRenderer* first = Square("First", {0, 0, 0}, RED, {1, 1}, board);
    SpriteRenderer* second = Square("Second", {0, 0, 0}, BLUE, {1, 1}, board);
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), BLUE));

    // Moves Second in front of First in the tree, so First is now drawn last and covers it.
    second->Object().SetSiblingIndex(0);
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), RED));

    // A child of the earlier sibling still draws after its parent.
    Square("Child", {0, 0, 0}, GREEN, {0.5f, 0.5f}, &first->Object());
    // The tree order is now Second, First, Child, all at the same depth. The child is only 15 px
    // wide but covers the sampled centre.
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), GREEN));
}

TEST_F(SceneRendererTest, SortingOrderDecidesAtEqualDepthBeforeTreeOrder) {
    SpriteRenderer* back = Square("Later", {0, 0, 0}, RED);
    Square("Earlier", {0, 0, 0}, BLUE);
    // Blue was created second and would win by tree order; the higher sorting order puts red above
    // it.
    back->sortingOrder = 1;
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), RED));
    // Depth still comes first.
    back->Object().SetLocalPosition({0, 0, 0.5f});
    // Red still has the higher sorting order, but at z 0.5 it is farther away than blue at z 0.
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), BLUE));
}

TEST_F(SceneRendererTest, InactiveObjectsAndDisabledRenderersDrawNothing) {
    SceneObject* parent = scene().CreateObject("Parent");
    Square("Hidden", {0, 0, 0}, RED, {1, 1}, parent);
    SpriteRenderer* off = Square("Off", {2, 0, 0}, BLUE);
    // Only the parent is switched off: the child's own flag stays set, and it must still be
    // hidden.
    parent->SetActive(false);
    off->SetEnabled(false);
    const Image image = Frame();
    EXPECT_FALSE(Near(AtWorld(image, {0, 0}), RED));
    EXPECT_FALSE(Near(AtWorld(image, {2, 0}), BLUE));
    // The hidden sprites are left out of the item count, not just painted over.
    EXPECT_EQ(renderer->stats().worldItems, 0);
}

// The renderer keeps what it found in the scene while the scene's structure stays: every change
// made after a drawn frame must show in the next one.
TEST_F(SceneRendererTest, ChangesAfterADrawnFrameShowInTheNext) {
    struct Case {
        const char* change;
        void (*apply)(SpriteRenderer& sprite, Scene& scene);
        bool stillRed;
    };
    // The first seven rows each hide the red in a different way, through the component, its
    // object, its parent or a cover. The last changes nothing and shows that the red stays when it
    // should.
    const Case cases[] = {
        {"renderer disabled", [](SpriteRenderer& s, Scene&) { s.SetEnabled(false); }, false},
        {"object deactivated", [](SpriteRenderer& s, Scene&) { s.Object().SetActive(false); },
         false},
        {"parent deactivated",
         [](SpriteRenderer& s, Scene&) { s.Object().Parent()->SetActive(false); }, false},
        {"renderer destroyed", [](SpriteRenderer& s, Scene& scene) { scene.DestroyImmediate(&s); },
         false},
        {"object destroyed",
         [](SpriteRenderer& s, Scene& scene) { scene.DestroyImmediate(&s.Object()); }, false},
        {"parent moved",
         [](SpriteRenderer& s, Scene&) {
             // Moves the tile 90 px to the right although the tile's own local position stays the
             // same, so a kept world position would be out of date.
             s.Object().Parent()->SetPosition({3, 0, 0});
         },
         false},
        {"a nearer sprite added",
         [](SpriteRenderer& s, Scene&) {
             auto* cover = s.Object().AddComponent<SpriteRenderer>();
             cover->sprite = "square";
             cover->color = BLUE;
             // The cover is on the same object and so at the same depth; the sorting order is what
             // brings it in front.
             cover->sortingOrder = 1;
         },
         false},
        {"nothing", [](SpriteRenderer&, Scene&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneObject* parent = scene().CreateObject("Parent");
        SpriteRenderer* sprite = Square("Tile", {0, 0, 0}, RED, {1, 1}, parent);
        // This frame also gives the renderer something to keep, without which the change below
        // would test nothing.
        ASSERT_TRUE(Near(AtWorld(Frame(), {0, 0}), RED));
        // The change may destroy the sprite or its object, so only parent is used after this line.
        c.apply(*sprite, scene());
        EXPECT_EQ(Near(AtWorld(Frame(), {0, 0}), RED), c.stillRed);
        scene().DestroyImmediate(parent);
        scene().FlushDestroyed();
    }
}

// Each frame's order starts from the last one: one item moving forward and every item turning
// round must both come out in depth order.
TEST_F(SceneRendererTest, DrawOrderFollowsDepthChangesOfOneOrOfEveryItem) {
    std::vector<SpriteRenderer*> stack;
    for (int i = 0; i < 40; ++i) {
        // Red is nearest at z 0 but first in the tree, so tree order alone would bury it under 39
        // blue layers.
        stack.push_back(Square("Layer", {0, 0, static_cast<float>(i)}, i == 0 ? RED : BLUE));
    }
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), RED)) << "the nearest, first in the tree";
    stack[39]->color = GREEN;
    // A single item has to move from the far end of the order to the near end.
    stack[39]->Object().SetLocalPosition({0, 0, -1});
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), GREEN)) << "the farthest, brought nearest";
    for (int i = 0; i < 40; ++i) {
        // Layer i goes to z 40 - i: layer 0 is now the farthest at 40 and the green layer 39 the
        // nearest at 1.
        stack[i]->Object().SetLocalPosition({0, 0, static_cast<float>(40 - i)});
    }
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), GREEN)) << "every depth turned round";
    // With green sent behind everything, layer 38 at z 2 is the nearest, and it is blue.
    stack[39]->Object().SetLocalPosition({0, 0, 50});
    EXPECT_TRUE(Near(AtWorld(Frame(), {0, 0}), BLUE)) << "the next one, now nearest";
}

TEST_F(SceneRendererTest, UiImageDrawsOverAWorldSpriteEvenNearerThanEverything) {
    Square("Tile", {0, 0, -5}, RED, {3, 3});
    SceneObject* widget = scene().CreateObject("Dim");
    // A 20x20 px rectangle around the middle of the screen, so it covers x 90 to 110 and y 140 to
    // 160.
    widget->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {20, 20});
    widget->AddComponent<UiImage>()->color = GREEN;  // no sprite: a plain rectangle
    const Image image = Frame();
    EXPECT_TRUE(Near(At(image, {100, 150}), GREEN)) << Describe(At(image, {100, 150}));
    // This is 10 px above the widget but inside the tile, which reaches 45 px from the centre. It
    // proves that the tile was drawn and that the widget covers just its own rectangle.
    EXPECT_TRUE(Near(At(image, {100, 150 + 20}), RED));
}

TEST_F(SceneRendererTest, UiImageWithABorderedSpriteIsNineSlicedToItsRect) {
    SceneObject* widget = scene().CreateObject("Button");
    // The rectangle covers x 20 to 180 and y 130 to 170. The scan below stays 4 px inside its
    // ends, and the last two checks lie 5 px outside it.
    widget->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {160, 40});
    auto* image = widget->AddComponent<UiImage>();
    image->sprite = "button";
    image->color = BLUE;
    const Image frame = Frame();
    // Corners keep the sprite's own size, so a wide button stays filled close to its ends (a
    // stretched picture would round them off far inside), and the slices meet without seams.
    for (int y : {140, 149, 150, 151, 160}) {
        for (int x = 24; x <= 176; ++x) {
            // ASSERT stops at the first wrong pixel; one missing slice would otherwise report
            // hundreds of them.
            ASSERT_TRUE(Near(At(frame, {x, y}), BLUE, 60))
                << x << ", " << y << ": " << Describe(At(frame, {x, y}));
        }
    }
    EXPECT_FALSE(Near(At(frame, {100, 150 + 25}), BLUE, 60));
    EXPECT_FALSE(Near(At(frame, {100 + 85, 150}), BLUE, 60));
}

TEST_F(SceneRendererTest, QuadTurnedAboutTheVerticalAxisForeshortens) {
    struct Case {
        float degrees;
        float expectedWidth;  // pixels
    };
    SpriteRenderer* sprite = Square("Card", {0, 0, 0}, RED, {2, 2});
    // The visible width is 60 px times the cosine of the angle: 60 degrees halves it to 30. At 180
    // degrees the card shows its back, which is drawn at full width and not culled.
    for (const Case c : {Case{0, 60}, Case{60, 30}, Case{180, 60}}) {
        sprite->Object().SetLocalRotation(
            glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 1, 0)));
        const Image image = Frame();
        EXPECT_NEAR(CountInRow(image, 150, RED), c.expectedWidth, 3) << c.degrees << " degrees";
        // Height is untouched by a turn about the vertical axis.
        EXPECT_TRUE(Near(AtWorld(image, {0, 0.9f}), RED)) << c.degrees << " degrees";
    }
}

TEST_F(SceneRendererTest, ParentScaleAndRotationReachTheSprite) {
    SceneObject* parent = scene().CreateObject("Parent");
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    // Local (1, 0) turned by 90° and doubled: world (1, 2); the unit sprite is 2 units large.
    Square("Child", {1, 0, 0}, RED, {1, 1}, parent);
    const Image image = Frame();
    EXPECT_TRUE(Near(AtWorld(image, {1, 2}), RED));
    // The doubled sprite covers x 0 to 2 and y 1 to 3, and this point is just inside its corner.
    // Without the parent's scale the sprite would end half a unit from its centre and miss it.
    EXPECT_TRUE(Near(AtWorld(image, {1.9f, 2.9f}), RED));
    EXPECT_FALSE(Near(AtWorld(image, {1, 3.2f}), RED));
}

TEST_F(SceneRendererTest, TextMeshDrawsGlyphsInItsBoxAndRasterisesNothingLater) {
    SceneObject* o = scene().CreateObject("Text");
    o->SetLocalPosition({-1, 1, 0});
    auto* text = o->AddComponent<TextMesh>();
    text->text = "8Ж";  // "Ж" is not in the warm-up set: rasterised on first use only
    text->color = RED;
    text->characterSize = 2;  // 60 px per line

    // Counts are compared with this value, as building the atlas may already have rasterised
    // glyphs.
    const int before = font->rasterisations();
    Image image = Frame();
    const int afterFirst = font->rasterisations();
    // Only "Ж" is new; the "8" must come from the warm-up.
    EXPECT_EQ(afterFirst, before + 1);
    // Centred on (-1, 1): screen (70, 180); a line is 60 px high, two glyphs about 80 px wide.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            if (!Near(At(image, {x, y}), RED, 60)) {
                continue;
            }
            // The box reaches 50 px to each side and 30 px up and down from the centre, wide
            // enough for both glyphs. A red pixel beyond it means the text is misplaced or too
            // large.
            const bool inBox = x >= 70 - 50 && x <= 70 + 50 && y >= 180 - 30 && y <= 180 + 30;
            (inBox ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);

    text->color = BLUE;
    // The text's centre moves to screen (130, 120). Neither the new colour nor the new place may
    // cost a rasterisation, since both are applied when the stored glyphs are drawn.
    o->SetLocalPosition({1, -1, 0});
    for (int i = 0; i < 3; ++i) {
        image = Frame();
    }
    EXPECT_EQ(font->rasterisations(), afterFirst);
    // Two rows near the middle of the text are added up, so the check does not hang on how the
    // strokes cross one of them.
    EXPECT_GT(CountInRow(image, 120, BLUE) + CountInRow(image, 125, BLUE), 5);
}

TEST_F(SceneRendererTest, TextTurnedAwayShowsItsBackMirrored) {
    SceneObject* o = scene().CreateObject("Text");
    auto* text = o->AddComponent<TextMesh>();
    text->text = "L";
    text->alignment = TextAlignment::Left;  // the glyph lies right of the object
    text->color = RED;
    text->characterSize = 2;
    // Counts red pixels on one side of the object at x 100. Columns 98 to 101 are left out, so
    // soft edges at the pivot count for neither side; rows 120 to 179 are the height of one line.
    auto redOnSide = [&](const Image& image, bool right) {
        int n = 0;
        for (int y = 120; y < 180; ++y) {
            for (int x = right ? 102 : 0; x < (right ? WIDTH : 98); ++x) {
                n += Near(At(image, {x, y}), RED, 60) ? 1 : 0;
            }
        }
        return n;
    };
    Image image = Frame();
    EXPECT_GT(redOnSide(image, true), 50);
    EXPECT_EQ(redOnSide(image, false), 0);

    // Half a turn about the vertical axis swaps left and right, so the same glyph must now lie
    // wholly to the left. It also has to be drawn at all, although it is seen from behind.
    o->SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    image = Frame();
    EXPECT_EQ(redOnSide(image, true), 0);
    EXPECT_GT(redOnSide(image, false), 50);
}

TEST_F(SceneRendererTest, LineRendererDrawsItsWorldPointsWithWidthAndMaterial) {
    SceneObject* o = scene().CreateObject("Line");
    o->SetLocalPosition({5, 5, 0});  // positions are world points: the object's place is not used
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 1, 0}, {2, 1, 0}});
    // The line is half a unit wide around y 1, so it covers y 0.75 to 1.25: 1.2 is inside and 1.4
    // is outside.
    line->startWidth = line->endWidth = 0.5f;  // 15 px
    line->startColor = line->endColor = Color{1, 1, 1, 1};
    // The line's own colours are white, so the red can only come from the material, which
    // multiplies them.
    line->material.color = RED;
    const Image image = Frame();
    EXPECT_TRUE(Near(AtWorld(image, {0, 1}), RED)) << Describe(AtWorld(image, {0, 1}));
    EXPECT_TRUE(Near(AtWorld(image, {0, 1.2f}), RED));
    EXPECT_FALSE(Near(AtWorld(image, {0, 1.4f}), RED));
    // The last point is at x 2, so this sample lies 12 px past the end of the line.
    EXPECT_FALSE(Near(AtWorld(image, {2.4f, 1}), RED));
}

TEST_F(SceneRendererTest, MissingSpriteDrawsNothingAndWarnsOncePerName) {
    testsupport::LogCapture log;
    // Square sets a known sprite name first; it is replaced before a frame is drawn, so only the
    // missing name is looked up.
    Square("A", {0, 0, 0}, RED)->sprite = "noSuchSprite";
    Square("B", {1, 0, 0}, RED)->sprite = "noSuchSprite";
    Square("C", {-1, 0, 0}, RED)->sprite = "otherMissing";
    Image image;
    // Three sprites over three frames make nine failed lookups but only two different names, hence
    // the two warnings expected below.
    for (int i = 0; i < 3; ++i) {
        image = Frame();
    }
    EXPECT_EQ(CountInRow(image, 150, RED), 0);
    int warnings = 0;
    for (const auto& line : log.lines) {
        // Counts warnings of every kind, so an unrelated one during these frames would fail the
        // test too.
        warnings += line.level == LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(log.ContainsSubstring("noSuchSprite"));
    EXPECT_TRUE(log.ContainsSubstring("otherMissing"));
}

TEST_F(SceneRendererTest, NoCameraDrawsOnlyTheBackgroundAndTheUi) {
    // Drops the fixture's camera along with its scene, so the checks below use screen pixels and
    // not AtWorld.
    SceneManager::Reset();
    // At the default scale this tile would be 120 px wide and cover the sampled centre, so an
    // absent red means that it was skipped.
    Square("Tile", {0, 0, 0}, RED, {4, 4});
    const Image image = Frame();
    EXPECT_FALSE(Near(At(image, {100, 150}), RED));
    // The default background: darker at the top than at the bottom.
    EXPECT_LT(At(image, {100, HEIGHT - 2}).g, At(image, {100, 1}).g);
}
