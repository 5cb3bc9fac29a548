/*
 * Builds the level map in code. RegisterMapScene stores two builders: BuildSymbol for the template
 * of the orbiting symbols and BuildMap for the scene. BuildMap derives its world sizes from the
 * screen, lets MapLayout place the levels, and makes a node for each placement that has a level.
 * The lowest node then sets how far the camera may scroll. The canvas comes last, with its bars,
 * toast and dialogs; a dialog's frame is built before the content and the button that need its
 * card or menu.
 */
#include "content/MapScene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/CanvasFit.h"
#include "content/GlobeSymbolFacing.h"
#include "content/LockedNodeFeedback.h"
#include "content/MapToast.h"
#include "content/ModeEntries.h"
#include "content/PlayButtonCaption.h"
#include "content/StatsCard.h"
#include "content/ThemeContent.h"
#include "content/Widgets.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/Theme.h"
#include "game/UserData.h"
#include "levels/map/LevelOrbitGenerator.h"
#include "levels/map/LevelSelector.h"
#include "levels/map/LevelsMapLoader.h"
#include "levels/map/MapLayout.h"
#include "levels/map/MapScroller.h"
#include "levels/map/OrbitAround.h"
#include "levels/map/SelectorEventHandler.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Camera.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/DialogFocus.h"
#include "ui/MenuManager.h"
#include "ui/ModalMenu.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

// The names the map's code looks for.
constexpr const char* LOCKED_FLAG = LevelSelector::LOCKED_PARAM;
constexpr const char* COMPLETED_FLAG = LevelSelector::COMPLETED_PARAM;

using platform::AnimatorController;
using platform::AnimTrack;
using platform::AnimTransition;
using platform::Color;
using platform::Scene;
using platform::SceneObject;

constexpr const char* SYMBOL_TEMPLATE = "Map/OrbitingSymbol";

// The nodes' tints are the same in both looks.
constexpr Color OPEN = Palette::Light(PaletteRole::NodeOpen);
constexpr Color LOCKED = Palette::Light(PaletteRole::NodeLocked);
constexpr Color COMPLETED = Palette::Light(PaletteRole::NodeCompleted);

// The look of the node's marks: grey with a padlock, gold with a tick, short eased changes.
std::shared_ptr<const AnimatorController> NodeMarks() {
    // One controller is built on the first call and shared by every node. Track paths start at the
    // sphere, which carries the Animator: "" is the sphere itself, "Padlock" and "Tick" are its
    // children, so renaming those objects in BuildNode would break the tracks. The three
    // transitions cover every pair of flags without overlap: locked wins whatever the completed
    // flag says, and an unlocked level is either completed or open.
    static const auto
        controller =
            std::make_shared<const AnimatorController>(
                AnimatorController{
                    .parameters = {{LOCKED_FLAG}, {COMPLETED_FLAG}},
                    .states =
                        {
                            {.name = "Open",
                             .clip = {.duration = 0.3f,
                                      .tracks = {AnimTrack::Tint("", OPEN),
                                                 AnimTrack::Alpha("Padlock", 0),
                                                 AnimTrack::Alpha("Tick", 0),
                                                 AnimTrack::Scale("", 1)}}},
                            {.name = "Locked",
                             .clip = {.duration = 0.3f,
                                      .tracks = {AnimTrack::Tint("", LOCKED),
                                                 AnimTrack::Alpha("Padlock", 1),
                                                 AnimTrack::Alpha("Tick", 0),
                                                 AnimTrack::Scale("", 1)}}},
                            {.name = "Completed",
                             .clip = {.duration = 0.35f,
                                      .ease = platform::Ease::OutBack,
                                      .tracks = {AnimTrack::Tint("", COMPLETED),
                                                 AnimTrack::Alpha("Padlock", 0),
                                                 AnimTrack::Alpha("Tick", 1),
                                                 AnimTrack::Scale("", 1).From(0.8f)}}},
                        },
                    .defaultState = "Open",
                    .transitions =
                        {
                            {.from = AnimTransition::AnyState,
                             .to = "Locked",
                             .conditions = {{LOCKED_FLAG, true}}},
                            {.from = AnimTransition::AnyState,
                             .to = "Completed",
                             .conditions = {{LOCKED_FLAG, false}, {COMPLETED_FLAG, true}}},
                            {.from = AnimTransition::AnyState,
                             .to = "Open",
                             .conditions = {{LOCKED_FLAG, false}, {COMPLETED_FLAG, false}}},
                        },
                    .snapOnEnable = true,
                });
    return controller;
}

// A menu fades and grows in whenever it is shown.
std::shared_ptr<const AnimatorController> MenuAppear() {
    // Both tracks name their starting value, so each showing begins at alpha 0 and 0.9 of the
    // size. The controller sits on the screen object and scales its child "Card", so every dialog
    // that uses it needs a child of that name.
    static const auto controller = std::make_shared<const AnimatorController>(AnimatorController{
        .states = {{.name = "Shown",
                    .clip = {.duration = 0.2f,
                             .tracks = {AnimTrack::GroupAlpha("", 1).From(0.0f),
                                        AnimTrack::Scale("Card", 1).From(0.9f)}}}},
        .defaultState = "Shown",
    });
    return controller;
}

/// Upright symbols whose ink fades into the background towards the far side of the globe.
void AddGlobeFacing(SceneObject& text) {
    // The radius is in world units, hence the node's scale in the product. It has to match the
    // globe the symbols really circle, or the fade would reach its far ink too early or never.
    auto* facing = text.AddComponent<GlobeSymbolFacing>();
    facing->radius = LevelOrbitGenerator::RADIUS_FACTOR * MapLook::NODE_SCALE;
}

void BuildSymbol(SceneObject& root) {
    // The child takes its name from the generator's own constant, so the two cannot drift apart.
    SceneObject* textObject = root.GetScene().CreateObject(LevelOrbitGenerator::TEXT_CHILD, &root);
    auto* text = textObject->AddComponent<platform::TextMesh>();
    // Large enough to read on a phone at arm's length once scaled by the node and the globe.
    text->characterSize = 0.2f;
    // Transparent until the fade-in writes its first alpha.
    text->color = Palette::Current(PaletteRole::GlobeNear).WithAlpha(0);
    // The symbols draw over the sphere (0), the id (1) and the padlock or tick (2), but under the
    // name plate (4) and its text (5).
    text->sortingOrder = 3;
    text->realMinus = true;
    textObject->AddComponent<OrbitAround>()->rotationSpeed = MapLook::SYMBOL_SPEED;
    AddGlobeFacing(*textObject);
}

void AddSprite(SceneObject& o, const char* sprite, PaletteRole role, float alpha, glm::vec2 size,
               int order) {
    // The alpha is written after Paint so that it is the last word on the renderer's starting
    // colour; the padlock and tick depend on this to start invisible.
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    Painted::Paint(*r, role);
    r->color.a = alpha;
    r->size = size;
    r->sortingOrder = order;
}

SceneObject* BuildNode(Scene& scene, const MapNodePlacement& placement) {
    const LevelDef& level = *placement.level;
    SceneObject* node = scene.CreateObject("Level " + level.levelId);
    node->SetLocalPosition({placement.position, 0});
    // Positions and sizes of everything below the node are in units of this scale, so a child at
    // 0.25 sits 0.25 * NODE_SCALE from the centre in the world.
    node->SetLocalScale(glm::vec3(MapLook::NODE_SCALE));

    SceneObject* sphere = scene.CreateObject(LevelSelector::SPHERE_CHILD, node);
    // The sphere stays well inside the globe (radius 0.6 of the node's scale) so the symbols
    // circle around it rather than over it.
    AddSprite(*sphere, "sphere", PaletteRole::NodeOpen, 1, {0.72f, 0.72f}, 0);
    // The marks hang under the sphere rather than the node: the Animator finds them there by name,
    // and they move along when LockedNodeFeedback shakes the sphere. Both start at alpha 0 and are
    // raised by the states of NodeMarks.
    SceneObject* padlock = scene.CreateObject("Padlock", sphere);
    padlock->SetLocalPosition({0.25f, 0.25f, -0.02f});
    AddSprite(*padlock, "padlock", PaletteRole::Padlock, 0, {0.34f, 0.34f}, 2);
    SceneObject* tick = scene.CreateObject("Tick", sphere);
    tick->SetLocalPosition({0.25f, 0.25f, -0.02f});
    AddSprite(*tick, "tick", PaletteRole::NodeTick, 0, {0.34f, 0.34f}, 2);
    sphere->AddComponent<platform::Animator>()->SetController(NodeMarks());

    SceneObject* label = scene.CreateObject("Label", node);
    // The camera looks along +z, so a slightly negative z brings the id in front of the sphere.
    label->SetLocalPosition({0, 0, -0.01f});
    auto* text = label->AddComponent<platform::TextMesh>();
    text->text = level.levelId;
    text->characterSize = MapLook::ID_SIZE;
    Painted::Paint(*text, PaletteRole::TileInk);
    text->sortingOrder = 1;
    text->realMinus = true;

    // The button must be a direct child of the node, because LockedNodeFeedback reads the
    // LevelSelector from its parent. Its box of 0.8 is a little wider than the 0.72 sphere, so a
    // tap just beside the sphere still counts.
    SceneObject* button = scene.CreateObject("Button", node);
    button->AddComponent<platform::BoxCollider2D>()->size = {0.8f, 0.8f};
    button->AddComponent<SelectorEventHandler>();
    button->AddComponent<LockedNodeFeedback>();

    node->AddComponent<LevelSelector>()->SetLevelId(level.levelId);
    // The template has to be registered by the time a node is built; RegisterMapScene does that
    // before it registers the scene.
    node->AddComponent<LevelOrbitGenerator>()->prototypeOrbitingSymbol =
        platform::ObjectTemplates::Load(SYMBOL_TEMPLATE);
    return node;
}

/// The level's name from the catalogue under its node ("Addition two lines1" under "+ +1"), on
/// an opaque plate in front of every line and globe, at least MIN_NAME_POINTS a line on this
/// screen and moved sideways to stay in the view (`viewHalfWidth`, world units).
void AddName(SceneObject& node, const LevelDef& level, float pointsPerUnit, float viewHalfWidth) {
    // The smallest size is given in points, so it is divided by points per unit to get world units
    // and by the node's scale to get local ones. On a small screen this minimum exceeds NAME_SIZE
    // and takes over. The plate's width and height follow from the result, so the text keeps its
    // room.
    const float lineHeight = std::max(
        MapLook::NAME_SIZE, MapLook::MIN_NAME_POINTS / pointsPerUnit / MapLook::NODE_SCALE);
    const float width = MapLook::NameWidth(level.name, lineHeight);
    const float height = lineHeight * 1.3f;
    // Local x that keeps the plate's ends inside the view.
    const float nodeX = node.Position().x / MapLook::NODE_SCALE;
    // The farthest the plate's centre may lie from the middle of the view, in the node's local
    // units. It is zero or negative when the plate is as wide as the view or wider.
    const float limit = viewHalfWidth / MapLook::NODE_SCALE - width / 2;
    // Zero, meaning centred under the node, is clamped to the allowed shifts. With limit 1 and the
    // node at 0.8 the range is -1.8 to 0.2 and x stays 0; with the node at 1.3 it is -2.3 to -0.3,
    // so x becomes -0.3 and the plate's centre lands on 1. A plate too wide to fit is centred on
    // the view instead, which also keeps std::clamp from getting bounds in the wrong order.
    const float x = limit > 0 ? std::clamp(0.0f, -limit - nodeX, limit - nodeX) : -nodeX;

    // The plate's top edge is at -0.42 whatever its height, which leaves a gap below the sphere,
    // whose lower edge is at -0.36.
    SceneObject* name = node.GetScene().CreateObject("Name", &node);
    // In front of the globes' nearest symbols (globe radius 0.6 of the node).
    name->SetLocalPosition({x, -0.42f - height / 2, -1.0f});
    auto* plate = name->AddComponent<platform::SpriteRenderer>();
    plate->sprite = "button";
    plate->size = {width, height};
    plate->sortingOrder = 4;
    Painted::Paint(*plate, PaletteRole::NamePlate);
    auto* text = name->AddComponent<platform::TextMesh>();
    text->text = level.name;
    text->characterSize = lineHeight;
    Painted::Paint(*text, PaletteRole::NameText);
    text->sortingOrder = 5;
}

/// A button in the middle of `parent` with a caption.
platform::UiButton* CaptionedButton(Scene& scene, const char* name, SceneObject* parent,
                                    glm::vec2 offset, glm::vec2 size, const char* sprite,
                                    PaletteRole face, const std::string& caption, PaletteRole ink,
                                    std::function<void()> onClick) {
    platform::UiButton* button =
        Button(scene, name, parent, {0.5f, 0.5f}, offset, size, sprite, face, std::move(onClick));
    Label(scene, "Caption", &button->Object(), caption, 28, ink);
    return button;
}

// The holder stays active and carries the ModalMenu, while only the screen below it starts hidden.
// Of the dialogs built here this is the one that sets showOnEscape.
void BuildQuitMenu(Scene& scene, SceneObject* canvas) {
    SceneObject* menus = Stretched(scene, "Menus", canvas);
    SceneObject* holder = Stretched(scene, "QuitMenu", menus);
    auto* menu = holder->AddComponent<ModalMenu>();
    menu->showOnEscape = true;

    SceneObject* screen = Stretched(scene, "QuitMenuScreen", holder);
    Painted::Paint(*screen->AddComponent<platform::UiImage>(), PaletteRole::Dim);
    menu->modalScreen = screen;
    holder->AddComponent<DialogFocus>();

    SceneObject* card = Placed(scene, "Card", screen, {0.5f, 0.5f}, {0, 0}, {320, 230});
    auto* face = card->AddComponent<platform::UiImage>();
    face->sprite = "card";
    Painted::Paint(*face, PaletteRole::Card);
    AddLabel(*Placed(scene, "Question", card, {0.5f, 1}, {0, -60}, {280, 60}), "Quit the game?", 30,
             PaletteRole::Text);
    // Centres at -74 and 74 with a width of 128 leave 20 points between the two buttons and 22 to
    // each side of the 320-point card.
    CaptionedButton(scene, "QuitButton", card, {-74, -40}, {128, 64}, "button",
                    PaletteRole::Primary, "Quit", PaletteRole::OnPrimary,
                    [] { LevelsMapLoader::QuitApplication(); });
    CaptionedButton(scene, "StayButton", card, {74, -40}, {128, 64}, "buttonOutline",
                    PaletteRole::Secondary, "Stay", PaletteRole::Secondary,
                    [ref = platform::Ref<ModalMenu>(menu)] {
                        if (ModalMenu* m = ref.Get()) {
                            m->Close();
                        }
                    });
    auto* appear = screen->AddComponent<platform::Animator>();
    // The fade runs on unscaled time, so a stopped or slowed game clock does not hold it up.
    appear->useUnscaledTime = true;
    appear->SetController(MenuAppear());
    screen->SetActive(false);
}

// What BuildDialog hands back: the card to fill, and the menu for the content's buttons and for
// the button that opens it.
struct MapDialog {
    ModalMenu* menu = nullptr;
    SceneObject* card = nullptr;
};

/// A dialog over the map: the dim layer and a card with its title, fading and growing in.
MapDialog BuildDialog(Scene& scene, SceneObject* canvas, const std::string& name,
                      const std::string& title, glm::vec2 cardSize) {
    // The name prefixes the parts, so "StatsMenu" gives "StatsMenuScreen" and "StatsMenuTitle",
    // which keeps them apart in lookups by name. The card is plain "Card" in every dialog because
    // the shared animation looks for that.
    SceneObject* holder = Stretched(scene, name, canvas);
    auto* menu = holder->AddComponent<ModalMenu>();
    SceneObject* screen = Stretched(scene, name + "Screen", holder);
    Painted::Paint(*screen->AddComponent<platform::UiImage>(), PaletteRole::Dim);
    menu->modalScreen = screen;
    holder->AddComponent<DialogFocus>();
    SceneObject* card = Placed(scene, "Card", screen, {0.5f, 0.5f}, {0, 0}, cardSize);
    auto* face = card->AddComponent<platform::UiImage>();
    face->sprite = "card";
    Painted::Paint(*face, PaletteRole::Card);
    AddLabel(*Placed(scene, name + "Title", card, {0.5f, 1}, {0, -14}, {cardSize.x - 40, 44}),
             title, 32, PaletteRole::Text);
    auto* appear = screen->AddComponent<platform::Animator>();
    appear->useUnscaledTime = true;
    appear->SetController(MenuAppear());
    // Hidden from the start; callers still add their content to the card while it is inactive.
    screen->SetActive(false);
    return {menu, card};
}

/// The map's one-line messages, just above the bottom bar.
void BuildToast(Scene& scene, SceneObject* canvas) {
    // LockedNodeFeedback finds this object in the scene by the same constant and then needs the
    // MapToast component on it. Missing either, a locked node would still shake but explain
    // nothing.
    SceneObject* toast = Placed(scene, LockedNodeFeedback::TOAST, canvas, {0.5f, 0},
                                {0, MapLook::BOTTOM_BAR_POINTS + 16}, {320, 76});
    auto* pill = toast->AddComponent<platform::UiImage>();
    pill->sprite = "button";
    Painted::Paint(*pill, PaletteRole::Toast);
    // The pill lets taps through, so it never blocks a node or button that lies under it.
    pill->raycastTarget = false;
    Label(scene, "Text", toast, "", 22, PaletteRole::ToastText);
    toast->AddComponent<MapToast>();
}

void BuildMap(Scene& scene) {
    const Theme::ReadOnce look;
    const float aspect = static_cast<float>(platform::Screen::Width()) /
                         static_cast<float>(platform::Screen::Height());
    // CAMERA_SIZE is half the height of the view, so twice that is the full height and the aspect
    // turns it into the width. On a 1080 by 2160 screen the aspect is 0.5 and the view is exactly
    // CAMERA_SIZE wide.
    const float viewWidth = 2 * MapLook::CAMERA_SIZE * aspect;
    // World units per pixel times pixels per point. At 2160 pixels and a density of 3 the screen
    // is 720 points tall, so a point is 1/720 of the view's height. The bars and the smallest name
    // size are given in points and need this to become world lengths.
    const float unitsPerPoint = 2 * MapLook::CAMERA_SIZE /
                                static_cast<float>(platform::Screen::Height()) *
                                platform::Screen::Density();
    const float globeRadius = LevelOrbitGenerator::RADIUS_FACTOR * MapLook::NODE_SCALE;

    // The width is that of the band for node centres, not of the view: a view 10 wide with a globe
    // radius of 0.6 leaves 10 - 2 * (0.6 + 0.5) = 7.8.
    MapLayout::Settings settings;
    // Node centres keep a globe's radius and 5 % of the screen clear of each edge.
    settings.width = viewWidth - 2 * (globeRadius + 0.05f * viewWidth);
    settings.rowSpacing = MapLook::ROW_SPACING;
    // Globes of neighbours keep apart (radius plus half a large symbol each), and lines keep
    // clear of the spheres of the nodes they do not join.
    settings.minNodeDistance = 2 * (globeRadius + MapLook::SYMBOL_HALF_HEIGHT);
    settings.lineClearance = MapLook::LINE_CLEARANCE;
    const auto placements = MapLayout::Compute(LevelsData::GetAllLevels(), settings);
    // Rows run downwards into negative y. Starting at 0 gives the scroller sensible ends even when
    // no node is placed.
    float lowest = 0;
    const std::string current = UserData::GetCurrentLevel();
    for (const MapNodePlacement& p : placements) {
        // Placements without a level get no node and do not lengthen the map.
        if (p.level != nullptr) {
            SceneObject* node = BuildNode(scene, p);
            lowest = std::min(lowest, p.position.y);
            // Only the player's current level carries its full name. If the saved id matches no
            // placed level, no plate is made.
            if (p.level->levelId == current) {
                AddName(*node, *p.level, 1 / unitsPerPoint, viewWidth / 2);
            }
        }
    }

    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<platform::Camera>()->orthographicSize = MapLook::CAMERA_SIZE;
    auto* scroller = cameraObject->AddComponent<MapScroller>();
    const float margin = globeRadius + 0.3f;
    // Each end reaches past the outermost node by the margin plus the height of the bar there, so
    // the first and last rows can be scrolled clear of the bars.
    scroller->mapTop = margin + MapLook::TOP_BAR_POINTS * unitsPerPoint;
    scroller->mapBottom = lowest - margin - MapLook::BOTTOM_BAR_POINTS * unitsPerPoint;
    // The map's softer background is the frame's own clear: no full-screen sprite to fill.
    auto* background = cameraObject->AddComponent<platform::BackgroundGradient>();
    Painted::Paint(*background, PaletteRole::MapSkyTop, PaletteRole::MapSkyBottom);

    // Where the layout could not keep a line clear of a node, the line bends round it.
    scene.CreateObject("LevelsMapLoader")->AddComponent<LevelsMapLoader>()->lineClearance =
        MapLook::LINE_CLEARANCE;

    SceneObject* canvas = Stretched(scene, "Canvas", nullptr);
    canvas->AddComponent<CanvasFit>();
    auto* top = Widget(scene, "TopBar", canvas)->GetComponent<platform::UiElement>();
    // Anchored to both upper corners, the bar takes its width from the canvas; the 0 in its size
    // adds nothing to that.
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->size = {0, MapLook::TOP_BAR_POINTS};
    Painted::Paint(*top->Object().AddComponent<platform::UiImage>(), PaletteRole::Bar);
    // The title keeps to the span between the daily and statistics buttons and the theme
    // switch.
    auto* title = Widget(scene, "TitleSpan", &top->Object())->GetComponent<platform::UiElement>();
    title->anchorMin = {0, 0};
    title->anchorMax = {1, 1};
    // With stretched anchors the size is added to the parent's, so a negative width cuts both
    // sides and the offset shifts the rest. Were the left 150 and the right 70, the span would be
    // 220 narrower and 40 further right, ending exactly 150 and 70 from the edges.
    title->size = {-(MapLook::TITLE_LEFT_POINTS + MapLook::TITLE_RIGHT_POINTS), 0};
    title->offset = {(MapLook::TITLE_LEFT_POINTS - MapLook::TITLE_RIGHT_POINTS) / 2, 0};
    Label(scene, "Title", &title->Object(), "Sumcross", 28, PaletteRole::BarText);

    auto* bottom = Widget(scene, "BottomBar", canvas)->GetComponent<platform::UiElement>();
    bottom->anchorMin = {0, 0};
    bottom->anchorMax = {1, 0};
    bottom->pivot = {0.5f, 0};
    bottom->size = {0, MapLook::BOTTOM_BAR_POINTS};
    Painted::Paint(*bottom->Object().AddComponent<platform::UiImage>(), PaletteRole::Bar);
    platform::UiButton* play =
        CaptionedButton(scene, "PlayButton", &bottom->Object(), {0, 0}, {260, 76}, "button",
                        PaletteRole::MapPrimary, "Play", PaletteRole::OnMapPrimary,
                        [] { PlayButtonCaption::PlayIt(); });
    play->Object().AddComponent<PlayButtonCaption>();
    BuildToast(scene, canvas);

    BuildQuitMenu(scene, canvas);
    // The card and menu must exist before the choices and the button that opens them are built, as
    // both calls receive them; the statistics dialog below follows the same order.
    const MapDialog endless = BuildDialog(scene, canvas, "EndlessMenu", "Endless", {320, 420});
    BuildEndlessChoices(scene, endless.card, endless.menu);
    BuildEndlessButton(scene, &bottom->Object(), endless.menu);
    const MapDialog stats =
        BuildDialog(scene, canvas, "StatsMenu", "Statistics", {400, StatsCard::CARD_HEIGHT});
    BuildStatsContent(scene, stats.card, stats.menu);
    BuildDailyAndStatsButtons(scene, &top->Object(), stats.menu);
    AddThemeToMap(scene);
}

}  // namespace

// Call this before the map scene is loaded. It only hands over the two functions; the nodes and
// canvas come into being when BuildMap runs.
void RegisterMapScene() {
    platform::ObjectTemplates::Register(SYMBOL_TEMPLATE, BuildSymbol);
    platform::SceneManager::RegisterScene(MAP_SCENE, BuildMap);
}

}  // namespace sumcross::content
