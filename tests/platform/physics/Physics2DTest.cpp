// Physics components in a real scene, stepped by the frame loop.
#include "platform/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

using namespace platform;

namespace {

// Keeps the trigger callbacks of its object as text in the order they came, such as "enter:Link",
// so a test can check both the count and the other side. A contact without an other object is
// logged as "?".
class ContactLog : public Component {
public:
    void OnTriggerEnter(const TriggerContact& c) override {
        events.push_back("enter:" + (c.otherObject ? c.otherObject->Name() : std::string("?")));
    }
    void OnTriggerExit(const TriggerContact& c) override {
        events.push_back("exit:" + (c.otherObject ? c.otherObject->Name() : std::string("?")));
    }
    std::vector<std::string> events;
};

constexpr int TILE_LAYER = 10;
constexpr int LINK_LAYER = 11;

class Physics2DTest : public ::testing::Test {
protected:
    // Layer settings are static and outlast a test, so they are reset before and after. The
    // tile-link pair is switched off because a tile's one-unit body would otherwise touch the
    // cell's trigger by itself, and the log would hold more than the Link boxes' contact.
    void SetUp() override {
        Physics2D::Reset();
        Physics2D::SetLayersInteract(TILE_LAYER, LINK_LAYER, false);
        engine.SetPhysics(&physics);
    }
    void TearDown() override { Physics2D::Reset(); }
    Scene& scene() { return SceneManager::ActiveScene(); }

    // A cell: a static body with a trigger on a "Link" child.
    SceneObject* MakeCell(const std::string& name, glm::vec2 at) {
        scene().BeginBuild();
        SceneObject* cell = scene().CreateObject(name);
        cell->SetPosition({at, 0.1f});
        // The body sits on the parent while the collider and the log sit on the child, so contacts
        // reach the "Link" object and not the cell itself.
        cell->AddComponent<Rigidbody2D>()->bodyType = BodyType::Static;
        SceneObject* link = scene().CreateObject("Link", cell);
        link->SetLayer(LINK_LAYER);
        auto* box = link->AddComponent<BoxCollider2D>();
        box->size = {0.3f, 0.3f};
        box->SetTrigger(true);
        link->AddComponent<ContactLog>();
        scene().EndBuild();
        return cell;
    }
    // A tile: a dynamic body with a solid body collider and a switchable "Link" box.
    SceneObject* MakeTile(const std::string& name, glm::vec2 at) {
        scene().BeginBuild();
        SceneObject* tile = scene().CreateObject(name);
        tile->SetPosition({at, 0});
        tile->SetLayer(TILE_LAYER);
        auto* rb = tile->AddComponent<Rigidbody2D>();
        // Without gravity a tile moves just by velocity, springs or being placed, so the positions
        // the tests expect depend on nothing else.
        rb->gravityScale = 0;
        rb->linearDamping = 4;
        rb->fixedRotation = true;
        // A one-unit square around the tile's center, on the tile layer. The Link box below is
        // smaller and on its own layer, so the two can be masked apart.
        tile->AddComponent<PolygonCollider2D>()->points = {
            {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        SceneObject* link = scene().CreateObject("Link", tile);
        link->SetLayer(LINK_LAYER);
        link->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
        scene().EndBuild();
        return tile;
    }
    // Runs whole engine frames of 1/60 s with no input, so physics is reached through the frame
    // loop and not stepped directly. For example, 40 frames are about 0.67 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame(1.0f / 60, {});
        }
    }

    // Declared first, so it is built before the engine and the physics system and destroyed after
    // them.
    testsupport::EngineReset reset;
    Engine engine;
    Physics2DSystem physics;
};

}  // namespace

TEST_F(Physics2DTest, SwitchingALinkColliderOnOverATriggerReportsEnterToTheCell) {
    SceneObject* cell = MakeCell("cell", {2, 0});
    SceneObject* tile = MakeTile("tile", {5, 0});
    BoxCollider2D* tileLink = tile->FindChild("Link")->GetComponent<BoxCollider2D>();
    // Switched off while the tile is still at x = 5, away from the cell, so the two Link boxes
    // have had no chance to touch.
    tileLink->SetEnabled(false);
    tile->SetPosition({2, 0, 0});  // a drag leaves it over the cell
    Frames(3);
    auto* log = cell->FindChild("Link")->GetComponent<ContactLog>();
    EXPECT_TRUE(log->events.empty()) << "a switched-off collider reports nothing";

    tileLink->SetEnabled(true);
    Frames(2);
    // Two frames with the boxes overlapping still give one event. Its name is "Link" because the
    // other object is the one that carries the collider, not its parent tile.
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0], "enter:Link");
}

TEST_F(Physics2DTest, LayerTableKeepsPairsApart) {
    // SetUp already keeps tile bodies off the link layer. This takes away the last pair that could
    // touch here, link with link, although tile and cell lie on the same spot.
    Physics2D::SetLayersInteract(LINK_LAYER, LINK_LAYER, false);
    SceneObject* cell = MakeCell("cell", {0, 0});
    MakeTile("tile", {0, 0});
    Frames(3);
    EXPECT_TRUE(cell->FindChild("Link")->GetComponent<ContactLog>()->events.empty());
}

TEST_F(Physics2DTest, SpringJointComponentPullsTheTileOntoTheCell) {
    SceneObject* cell = MakeCell("cell", {0, 0});
    SceneObject* tile = MakeTile("tile", {0.6f, 0.4f});
    auto* spring = cell->AddComponent<SpringJoint2D>();
    // Automatic setup is turned off so that the anchors and the zero distance given below are the
    // ones used. The tile starts about 0.72 units away and has to end with its center on the
    // cell's.
    spring->autoConfigureConnectedAnchor = false;
    spring->autoConfigureDistance = false;
    spring->distance = 0;
    spring->frequency = 1.3f;
    spring->dampingRatio = 0.5f;
    spring->anchor = {0, 0};
    spring->connectedBody = tile->GetComponent<Rigidbody2D>();
    spring->connectedAnchor = {0, 0};
    Frames(40);  // about two thirds of a second
    EXPECT_LT(glm::length(glm::vec2(tile->Position())), 0.03f);
    EXPECT_TRUE(spring->IsBuilt());

    // With the joint gone the tile gets a push. Even with its damping of 4 it drifts about 0.12
    // units in 10 frames, well over the 0.05 checked below.
    cell->GetScene().DestroyImmediate(spring);
    tile->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Frames(10);
    EXPECT_GT(tile->Position().x, 0.05f) << "no joint holds it any more";
}

TEST_F(Physics2DTest, CodeMovesBodiesAndBodiesMoveTransforms) {
    SceneObject* tile = MakeTile("tile", {0, 0});
    // A move made through the transform must reach the body. If the body kept its old place, the
    // next frame would pull the tile back to the origin.
    tile->SetPosition({3, 1, -1});
    Frames(1);
    auto* rb = tile->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(tile->Position().x, 3, 1e-4f);
    EXPECT_FLOAT_EQ(tile->Position().z, -1) << "depth belongs to the transform";
    // Without damping, six frames at 2 units per second cover about 0.2 units. The bound of 3.1
    // leaves room for physics steps that don't line up with frames.
    rb->linearDamping = 0;
    rb->SetVelocity({2, 0});
    Frames(6);
    EXPECT_GT(tile->Position().x, 3.1f);
}

TEST_F(Physics2DTest, PickAndRayFindTheNearestColliderOnTheMaskedLayer) {
    SceneObject* cell = MakeCell("cell", {0, 0});
    SceneObject* tile = MakeTile("tile", {0, 0});
    tile->SetPosition({0, 0, -1});
    Frames(1);
    // The point x = 0.4 is inside the tile's square, which reaches 0.5, but outside the Link
    // boxes, which reach 0.15 and 0.1. The result is the object, while the overlap query below
    // returns the collider.
    EXPECT_EQ(physics.PickObject(scene(), {0.4f, 0}), tile);
    Collider2D* onTileLayer = Physics2D::OverlapPoint({0, 0}, 1u << TILE_LAYER);
    ASSERT_NE(onTileLayer, nullptr);
    EXPECT_EQ(&onTileLayer->Object(), tile);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}, Physics2D::AllLayers), nullptr);
    // No frame runs between this and the query, so deactivating must take the colliders out of
    // queries at once.
    tile->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0}, 1u << TILE_LAYER), nullptr);
    (void)cell;
}

TEST_F(Physics2DTest, ANewSceneGetsAFreshWorld) {
    SceneManager::RegisterScene("A", [](Scene& s) {
        SceneObject* o = s.CreateObject("body");
        o->AddComponent<Rigidbody2D>();
        o->AddComponent<BoxCollider2D>();
    });
    SceneManager::LoadSceneNow("A");
    auto first = Physics2D::CurrentWorld();
    ASSERT_TRUE(first);
    // Loading the same scene name again must still build a new world, so bodies of the old scene
    // can't linger in it. The frames at the end check that the new world can be stepped.
    SceneManager::LoadSceneNow("A");
    auto second = Physics2D::CurrentWorld();
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    Frames(2);
}

TEST_F(Physics2DTest, SpringToADeactivatedBodyWaitsForItInsteadOfRebuildingIt) {
    SceneObject* cell = MakeCell("cell", {0, 0});
    SceneObject* tile = MakeTile("tile", {0.6f, 0.4f});
    auto* tileBody = tile->GetComponent<Rigidbody2D>();
    auto* spring = cell->AddComponent<SpringJoint2D>();
    spring->autoConfigureConnectedAnchor = false;
    spring->autoConfigureDistance = false;
    spring->frequency = 1.3f;
    spring->connectedBody = tileBody;
    Frames(2);
    ASSERT_TRUE(spring->IsBuilt());

    // The spring keeps its connectedBody while the tile is inactive, but there is no body to hold
    // on to. It must drop its joint and wait, without bringing the tile's body back.
    tile->SetActive(false);
    Frames(3);
    EXPECT_FALSE(tileBody->Body().IsValid()) << "an inactive object keeps no body in the world";
    EXPECT_FALSE(spring->IsBuilt());

    // Nothing is called on the spring here: it has to notice by itself that the body is back,
    // rebuild its joint and finish the pull.
    tile->SetActive(true);
    Frames(40);
    EXPECT_TRUE(spring->IsBuilt());
    EXPECT_LT(glm::length(glm::vec2(tile->Position())), 0.05f);
}
