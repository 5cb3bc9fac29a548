/*
 * Builds the board's cells and tiles in code and registers the builders as named templates, once
 * the physics layers are set up. A cell is a static body and a tile a dynamic one; each carries a
 * trigger box on a child object, and these triggers meet only across the two kinds, which keeps
 * link detection apart from tiles bumping into each other. All tiles share one animator
 * controller. Its clips address child objects and methods by name, so the names there must agree
 * with the children BuildTile creates.
 */
#include "content/BoardTemplates.h"

#include <memory>
#include <string>

#include "board/AlwaysInView.h"
#include "board/CollisionList.h"
#include "board/Linkable.h"
#include "board/LinkageUtils.h"
#include "board/MathLoader.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/SimpleDraggable.h"
#include "board/WinChecker.h"
#include "content/CellOutline.h"
#include "content/TileSounds.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/ObjectTemplates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace sumcross::content {

namespace {

using platform::AnimTrack;

constexpr float CHARACTER_SIZE = 1.1f;  // world units, line height
// The three sizes tell a tile's state: 1.1 in the hand, 1.05 loose and 1 when placed.
constexpr float LIFTED_SCALE = 1.1f;
constexpr float LOOSE_SCALE = 1.05f;  // a loose tile stands a little larger than a placed one

// The names the board's code looks for.
constexpr const char* IS_LINKED = LinkageUtils::IS_LINKED_PARAM;
constexpr const char* IS_PICKED = SimpleDraggable::IS_PICKED_PARAM;

std::shared_ptr<const platform::AnimatorController> TileController() {
    // Picked: the tile grows a little and its spread shadow fades in; Release eases it back and
    // its end hands the body collider back to the physics (OnEndRelease).
    static const auto
        controller =
            std::make_shared<const platform::AnimatorController>(
                platform::AnimatorController{
                    .parameters = {{IS_LINKED}, {IS_PICKED}},
                    .states =
                        {
                            // Loose: stands up from the board, a little larger, with a shadow.
                            {.name = "Rest",
                             .clip = {.duration = 0.15f,
                                      .ease = platform::Ease::OutCubic,
                                      .tracks = {AnimTrack::Scale("", LOOSE_SCALE),
                                                 AnimTrack::Alpha("Shadow", 1)}}},
                            // Placed: lies flat in its cell, no shadow.
                            {.name = "Linked",
                             .clip = {.duration = 0.15f,
                                      .ease = platform::Ease::OutCubic,
                                      .tracks = {AnimTrack::Scale("", 1),
                                                 AnimTrack::Alpha("Shadow", 0)}}},
                            {.name = "Picked",
                             .clip = {.duration = 0.12f,
                                      .ease = platform::Ease::OutBack,
                                      .tracks = {AnimTrack::Scale("", LIFTED_SCALE),
                                                 AnimTrack::Alpha("Lift", 1),
                                                 AnimTrack::Alpha("Shadow", 0)},
                                      .events = {{.time = 0, .method = "PlayPickUp"}}}},
                            {.name = "Release",
                             .clip = {.duration = 0.2f,
                                      .ease = platform::Ease::OutCubic,
                                      .tracks =
                                          {
                                              AnimTrack::Scale("", 1), AnimTrack::Alpha("Lift", 0)
                                                                           .Over(0, 0.12f)},
                                      .events = {{.time = 0, .method = "PlayDrop"},
                                                 {.time = -1, .method = "OnEndRelease"}}}},
                        },
                    .defaultState = "Rest",
                    .transitions =
                        {
                            {.from = platform::AnimTransition::AnyState,
                             .to = "Picked",
                             .conditions = {{IS_PICKED, true}}},
                            {.from = "Picked", .to = "Release", .conditions = {{IS_PICKED, false}}},
                            {.from = "Release",
                             .to = "Linked",
                             .conditions = {{IS_LINKED, true}},
                             .afterClip = true},
                            {.from = "Release", .to = "Rest", .afterClip = true},
                            {.from = "Rest", .to = "Linked", .conditions = {{IS_LINKED, true}}},
                            {.from = "Linked", .to = "Rest", .conditions = {{IS_LINKED, false}}},
                        },
                });
    return controller;
}

// The box sits on a child because the layer is set per object, and the root needs a different one
// for its body. As a trigger it reports overlaps without pushing anything.
platform::SceneObject* AddLinkChild(platform::SceneObject& root, int layer, bool withLinkable) {
    platform::SceneObject* link = root.GetScene().CreateObject(LinkageUtils::LINK_CHILD, &root);
    link->SetLayer(layer);
    auto* box = link->AddComponent<platform::BoxCollider2D>();
    box->size = {LINK_BOX_SIZE, LINK_BOX_SIZE};
    box->SetTrigger(true);
    if (withLinkable) {
        link->AddComponent<Linkable>();
    }
    return link;
}

/// The shadow under a loose tile, behind every tile face at the same depth; placed tiles fade
/// it out (the animator's "Shadow" tracks).
void AddShadow(platform::SceneObject& root) {
    platform::SceneObject* shadow = root.GetScene().CreateObject("Shadow", &root);
    auto* sprite = shadow->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "tileShadow";
    sprite->size = {TILE_SIZE, TILE_SIZE};
    sprite->sortingOrder = -1;
}

void BuildPlaceHolder(platform::SceneObject& root) {
    root.SetTag(LinkageUtils::PLACE_HOLDER_TAG);
    root.SetPosition({0, 0, CELL_Z});
    auto* sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "cell";
    sprite->size = {TILE_SIZE, TILE_SIZE};
    // A static body carries the spring joint of a link.
    root.AddComponent<platform::Rigidbody2D>()->bodyType = platform::BodyType::Static;
    root.AddComponent<PlaceHolder>();
    root.AddComponent<CellOutline>();
    // The cell's side of a link carries the Linkable; the tile's child gets a CollisionList
    // instead.
    AddLinkChild(root, CELL_LINK_LAYER, true);
}

void BuildTile(platform::SceneObject& root, char symbol, const std::string& text) {
    platform::Scene& scene = root.GetScene();
    root.SetTag(LinkageUtils::MATH_OBJECT_TAG);
    root.SetLayer(TILE_LAYER);
    auto* sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "tileFlat";
    sprite->size = {TILE_SIZE, TILE_SIZE};
    // The same constant the win check resets tiles to, so a new tile does not change colour at its
    // first check.
    sprite->color = WinChecker::DEFAULT_COLOR;
    AddShadow(root);

    auto* body = root.AddComponent<platform::Rigidbody2D>();
    body->bodyType = platform::BodyType::Dynamic;
    // Without gravity a loose tile stays where it is left, damping brings a pushed one to rest,
    // and the fixed rotation keeps its character upright.
    body->gravityScale = 0;
    body->linearDamping = TILE_DAMPING;
    body->fixedRotation = true;
    // A little inside the sprite, so tiles in neighbouring cells (1.8 apart) never touch.
    const float half = 0.48f * TILE_SIZE;
    // The square is 0.96 of TILE_SIZE wide, its corners listed counterclockwise from the lower
    // left.
    root.AddComponent<platform::PolygonCollider2D>()->points = {
        {-half, -half}, {half, -half}, {half, half}, {-half, half}};

    // The win check reads this symbol and never the drawn text, so a tile can show "×" while it
    // counts as '*'. Code that changes one has to keep the other in step.
    root.AddComponent<MathObject>()->MathSymbol = symbol;
    root.AddComponent<SimpleDraggable>();
    root.AddComponent<AlwaysInView>();
    root.AddComponent<TileSounds>();

    platform::SceneObject* link = AddLinkChild(root, TILE_LINK_LAYER, false);
    link->AddComponent<CollisionList>();

    platform::SceneObject* lift = scene.CreateObject("Lift", &root);
    auto* lifted = lift->AddComponent<platform::SpriteRenderer>();
    lifted->sprite = "tileLifted";
    lifted->size = {TILE_SIZE, TILE_SIZE};
    // Starts fully transparent. The Picked clip fades this second image in over the flat face and
    // Release fades it out, so lifting needs no change of sprite.
    lifted->color = WinChecker::DEFAULT_COLOR.WithAlpha(0);
    // Under the label at order 2, and under the outline and badge that the mark components add at
    // 3.
    lifted->sortingOrder = 1;

    platform::SceneObject* label = scene.CreateObject(MathLoader::TEXT_CHILD, &root);
    auto* mesh = label->AddComponent<platform::TextMesh>();
    mesh->text = text;
    // The ink is read from the palette once, when the tile is built, and nothing here follows a
    // later change of look.
    mesh->color = Palette::Current(PaletteRole::TileInk);  // dark brown-black characters
    mesh->characterSize = CHARACTER_SIZE;
    mesh->sortingOrder = 2;
    mesh->realMinus = true;  // "-" is drawn as wide as "+"; the tile's character stays '-'

    // Added last, when the children named in the clips exist, so they are there whenever the
    // animator looks for them.
    root.AddComponent<platform::Animator>()->SetController(TileController());
}

}  // namespace

void RegisterBoardTemplates() {
    for (int layer = 0; layer < platform::LAYER_COUNT; ++layer) {
        // Each link layer is cut off from every layer except the other one. That includes itself,
        // so the link boxes of two tiles, or of two cells, ignore each other, and neither kind
        // reacts to tile bodies.
        if (layer != CELL_LINK_LAYER) {
            platform::Physics2D::SetLayersInteract(TILE_LINK_LAYER, layer, false);
        }
        if (layer != TILE_LINK_LAYER) {
            platform::Physics2D::SetLayersInteract(CELL_LINK_LAYER, layer, false);
        }
    }
    // The loop leaves this one pair untouched, so it is switched on here whatever its setting was
    // before.
    platform::Physics2D::SetLayersInteract(TILE_LINK_LAYER, CELL_LINK_LAYER, true);

    platform::ObjectTemplates::Register(MathLoader::PLACE_HOLDER_TEMPLATE, BuildPlaceHolder);
    // The general tile starts blank, with '\0' as its symbol and no text, until both are set; the
    // two operator tiles below come complete.
    platform::ObjectTemplates::Register(
        MathLoader::MATH_OBJECT_TEMPLATE,
        [](platform::SceneObject& root) { BuildTile(root, '\0', ""); });
    platform::ObjectTemplates::Register(
        MathLoader::MULTIPLICATION_TEMPLATE,
        [](platform::SceneObject& root) { BuildTile(root, '*', "\u00d7"); });
    platform::ObjectTemplates::Register(
        MathLoader::DIVISION_TEMPLATE,
        [](platform::SceneObject& root) { BuildTile(root, '/', "\u00f7"); });
}

}  // namespace sumcross::content
