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

constexpr platform::Color INK{0.16f, 0.1f, 0.06f, 1.0f};  // dark brown-black characters
constexpr float CHARACTER_SIZE = 1.1f;                    // world units, line height
constexpr float LIFTED_SCALE = 1.1f;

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
                            {.name = "Rest", .clip = {.duration = 0.1f}},
                            {.name = "Linked", .clip = {.duration = 0.1f}},
                            {.name = "Picked",
                             .clip = {.duration = 0.12f,
                                      .ease = platform::Ease::OutBack,
                                      .tracks = {AnimTrack::Scale("", LIFTED_SCALE),
                                                 AnimTrack::Alpha("Lift", 1)},
                                      .events = {{.time = 0, .method = "PlayPickUp"}}}},
                            {.name = "Release",
                             .clip = {.duration = 0.2f,
                                      .ease = platform::Ease::OutCubic,
                                      .tracks = {AnimTrack::Scale("", 1),
                                                 AnimTrack::Alpha("Lift", 0).Over(0, 0.12f)},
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

void BuildPlaceHolder(platform::SceneObject& root) {
    root.SetTag(LinkageUtils::PLACE_HOLDER_TAG);
    root.SetPosition({0, 0, CELL_Z});
    auto* sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "cell";
    sprite->size = {TILE_SIZE, TILE_SIZE};
    // A static body carries the spring joint of a link.
    root.AddComponent<platform::Rigidbody2D>()->bodyType = platform::BodyType::Static;
    root.AddComponent<PlaceHolder>();
    AddLinkChild(root, CELL_LINK_LAYER, true);
}

void BuildTile(platform::SceneObject& root, char symbol, const std::string& text) {
    platform::Scene& scene = root.GetScene();
    root.SetTag(LinkageUtils::MATH_OBJECT_TAG);
    root.SetLayer(TILE_LAYER);
    auto* sprite = root.AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "tile";
    sprite->size = {TILE_SIZE, TILE_SIZE};
    sprite->color = WinChecker::DEFAULT_COLOR;

    auto* body = root.AddComponent<platform::Rigidbody2D>();
    body->bodyType = platform::BodyType::Dynamic;
    body->gravityScale = 0;
    body->linearDamping = TILE_DAMPING;
    body->fixedRotation = true;
    // A little inside the sprite, so tiles in neighbouring cells (1.8 apart) never touch.
    const float half = 0.48f * TILE_SIZE;
    root.AddComponent<platform::PolygonCollider2D>()->points = {
        {-half, -half}, {half, -half}, {half, half}, {-half, half}};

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
    lifted->color = WinChecker::DEFAULT_COLOR.WithAlpha(0);
    lifted->sortingOrder = 1;

    platform::SceneObject* label = scene.CreateObject(MathLoader::TEXT_CHILD, &root);
    auto* mesh = label->AddComponent<platform::TextMesh>();
    mesh->text = text;
    mesh->color = INK;
    mesh->characterSize = CHARACTER_SIZE;
    mesh->sortingOrder = 2;

    root.AddComponent<platform::Animator>()->SetController(TileController());
}

}  // namespace

void RegisterBoardTemplates() {
    for (int layer = 0; layer < platform::LAYER_COUNT; ++layer) {
        if (layer != CELL_LINK_LAYER) {
            platform::Physics2D::SetLayersInteract(TILE_LINK_LAYER, layer, false);
        }
        if (layer != TILE_LINK_LAYER) {
            platform::Physics2D::SetLayersInteract(CELL_LINK_LAYER, layer, false);
        }
    }
    platform::Physics2D::SetLayersInteract(TILE_LINK_LAYER, CELL_LINK_LAYER, true);

    platform::ObjectTemplates::Register(MathLoader::PLACE_HOLDER_TEMPLATE, BuildPlaceHolder);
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
