// Linking by dragging in the real puzzle scene: a drop onto a free cell links with one spring,
// an occupied cell refuses, picking a linked tile up frees its cell at once, a held tile does
// not link, a press while not playing picks nothing up, and tiles stay in view.
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "board/AlwaysInView.h"
#include "board/MathLoader.h"
#include "board/SimpleDraggable.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

class LinkingTest : public testsupport::PuzzleFixture {
protected:
    // The base set-up has to run before a level can start. Each test then begins with one row of
    // five empty cells and its five tiles loose.
    void SetUp() override {
        PuzzleFixture::SetUp();
        StartLevel("+1", std::vector<std::string>{"2+7=9"});
    }
    // Serves cells and tiles alike, since both carry a "Link" child with a box collider. An object
    // without that child must not be passed in.
    static bool LinkColliderOn(const SceneObject* o) {
        return o->FindChild("Link")->GetComponent<platform::BoxCollider2D>()->Enabled();
    }
    // The animator's flag is kept apart from the link pointers, so the two can disagree and are
    // checked separately.
    static bool IsLinkedFlag(const SceneObject* tile) {
        return tile->GetComponent<platform::Animator>()->GetBool("isLinked");
    }
    // A link lives in several places: the cell's pointer, its joint and its switched-off trigger.
    // All are checked, because a cell that keeps just one of them is not free for the next tile.
    static void ExpectFree(const PlaceHolder* cell) {
        EXPECT_FALSE(cell->linkedMathObject);
        EXPECT_EQ(LinkageUtils::GetPlaceHolderJoint(&cell->Object()), nullptr);
        EXPECT_TRUE(LinkColliderOn(&cell->Object()));
    }
};

TEST_F(LinkingTest, DropOntoAFreeCellLinksWithOneSpringAndSettlesOnTheCell) {
    PlaceHolder* cell = Board()[0][2];
    SceneObject* tile = FreeTile('7');
    Press(Where(tile));
    // Dropped off centre on purpose, by 0.4 and -0.3, so that the later position check shows the
    // spring pulling the tile in and not merely a drop that was exact.
    DragTo(Where(cell) + glm::vec2(0.4f, -0.3f));
    EXPECT_FALSE(cell->linkedMathObject) << "a held tile does not link";
    Release();
    Frame();
    Frame();

    auto* mathObject = tile->GetComponent<MathObject>();
    ASSERT_EQ(cell->linkedMathObject.Get(), mathObject);
    EXPECT_EQ(mathObject->linkedPlaceHolder.Get(), cell);
    EXPECT_TRUE(IsLinkedFlag(tile));
    EXPECT_FALSE(LinkColliderOn(&cell->Object())) << "the cell's trigger is off while linked";
    EXPECT_TRUE(LinkColliderOn(tile));
    const std::vector<platform::SpringJoint2D*> joints =
        cell->Object().GetComponents<platform::SpringJoint2D>();
    ASSERT_EQ(joints.size(), 1u);
    // A rest length of zero draws the tile onto the cell itself. With the distance configured
    // automatically, the spring would take its length from the gap at the drop and the tile would
    // rest off centre.
    EXPECT_EQ(joints[0]->distance, 0);
    EXPECT_FLOAT_EQ(joints[0]->frequency, 1.3f);
    EXPECT_FALSE(joints[0]->autoConfigureDistance);
    EXPECT_FALSE(joints[0]->autoConfigureConnectedAnchor);
    EXPECT_EQ(joints[0]->connectedBody.Get(), tile->GetComponent<platform::Rigidbody2D>());

    Idle(30);  // 0.5 s
    EXPECT_NEAR(Where(tile).x, Where(cell).x, 0.05f);
    EXPECT_NEAR(Where(tile).y, Where(cell).y, 0.05f);
    // Back from the -1 at which a tile is held.
    EXPECT_EQ(tile->Position().z, 0);
    EXPECT_FALSE(tile->GetComponent<platform::PolygonCollider2D>()->IsTrigger())
        << "the release animation made the body solid again";
}

TEST_F(LinkingTest, DropOntoAnOccupiedCellDoesNotLinkAndTheTileSlidesOffTheBoard) {
    PlaceHolder* cell = Board()[0][0];
    SceneObject* first = FreeTile('2');
    DragTile(first, Where(cell));
    ASSERT_EQ(Linked(cell), first->GetComponent<MathObject>());

    SceneObject* second = FreeTile('9');
    // Near enough to the cell to lie over the placed tile, which makes the refusal depend on the
    // cell being taken and not on the distance.
    const glm::vec2 drop = Where(cell) + glm::vec2(0.3f, 0.6f);
    Press(Where(second));
    DragTo(drop);
    Release();
    Frame();
    Frame();
    EXPECT_EQ(Linked(cell), first->GetComponent<MathObject>());
    EXPECT_FALSE(second->GetComponent<MathObject>()->linkedPlaceHolder);
    // A refused drop must not leave a second spring behind on the cell.
    EXPECT_EQ(cell->Object().GetComponents<platform::SpringJoint2D>().size(), 1u);
    EXPECT_EQ(second->Position().z, 0);
    // Left lying there it would hide the placed tile: within 0.3 s it lies off the board, and
    // the placed one was not shoved.
    Idle(18);
    const MathLoader::Box board = MathLoader::GetMaxPlaceholdersRect();
    const glm::vec2 half = 0.5f * MathLoader::LOOSE_ALLOWANCE *
                           second->GetComponent<platform::SpriteRenderer>()->size;
    // The tile's box is centred on its position and enlarged by the loose allowance, then held
    // against the rectangle of the whole board. Sliding from this cell onto a neighbouring one
    // would therefore still fail.
    const glm::vec2 at = Where(second);
    EXPECT_FALSE(board.Overlaps({at.x - half.x, at.y - half.y, 2 * half.x, 2 * half.y}))
        << "the dropped tile rests at " << at.x << ", " << at.y;
    EXPECT_FALSE(second->GetComponent<MathObject>()->linkedPlaceHolder) << "nor linked on its way";
    EXPECT_NEAR(Where(first).x, Where(cell).x, 0.05f);
    EXPECT_NEAR(Where(first).y, Where(cell).y, 0.05f);
}

TEST_F(LinkingTest, PickingUpALinkedTileFreesItsCellAtOnceForAnotherTile) {
    PlaceHolder* cell = Board()[0][1];
    SceneObject* first = FreeTile('+');
    DragTile(first, Where(cell));
    ASSERT_EQ(Linked(cell), first->GetComponent<MathObject>());

    Press(Where(first));
    // Looked at straight after the press, before any drag, because the cell must be free from the
    // pick-up on and not from the release.
    ExpectFree(cell);
    EXPECT_FALSE(first->GetComponent<MathObject>()->linkedPlaceHolder);
    EXPECT_FALSE(IsLinkedFlag(first));
    // The held state: raised to -1, with its link trigger off so that it cannot link, and its body
    // a trigger so that it passes over other tiles without pushing them.
    EXPECT_EQ(first->Position().z, -1);
    EXPECT_FALSE(LinkColliderOn(first));
    EXPECT_TRUE(first->GetComponent<platform::PolygonCollider2D>()->IsTrigger());
    // Three units up is far enough that letting go does not link the tile to the same cell again.
    DragTo(Where(cell) + glm::vec2(0, 3));  // held away from the cell

    // With the first still held, another tile dropped on the cell links (the pointer moves
    // on: the press goes to the test's own second drag after the first is let go).
    Release();
    Idle(20);
    SceneObject* second = FreeTile('=');
    DragTile(second, Where(cell));
    EXPECT_EQ(Linked(cell), second->GetComponent<MathObject>());
}

TEST_F(LinkingTest, APressedPointStaysUnderThePointerDuringTheDrag) {
    SceneObject* tile = FreeTile('9');
    const glm::vec2 grip = Where(tile) + glm::vec2(0.5f, -0.4f);
    Press(grip);
    const glm::vec2 offset = grip - Where(tile);
    const glm::vec2 target{0, 2};
    // The pointer goes to the target plus the grip's offset, here (0.5, 1.6), so the tile's centre
    // should land on (0, 2). A drag that centred the tile on the pointer would put it at (0.5,
    // 1.6) and fail.
    DragTo(target + offset);
    EXPECT_NEAR(Where(tile).x, target.x, 0.02f);
    EXPECT_NEAR(Where(tile).y, target.y, 0.02f);
    Release();
}

TEST_F(LinkingTest, APressWhileNotPlayingPicksNothingUpButTheReleaseStillRuns) {
    SceneObject* tile = FreeTile('2');
    const glm::vec2 start = Where(tile);
    // Both states use the same tile and the one start position, which works because the tile must
    // not move in either.
    for (GameState state : {GameState::Paused, GameState::Win}) {
        GameEngine::Instance()->SetGameState(state);
        Press(start);
        EXPECT_FALSE(tile->GetComponent<SimpleDraggable>()->dragging);
        DragTo(start + glm::vec2(2, 2));
        EXPECT_NEAR(Where(tile).x, start.x, 0.01f);
        Release();
        // The release runs without a pick-up before it, so it has to leave a resting tile as it
        // was: depth 0, link trigger on, not picked.
        EXPECT_EQ(tile->Position().z, 0);
        EXPECT_TRUE(LinkColliderOn(tile));
        EXPECT_FALSE(tile->GetComponent<platform::Animator>()->GetBool("isPicked"));
    }
}

TEST_F(LinkingTest, UnlinkingAFreeTileOnlyClearsItsFlag) {
    SceneObject* tile = FreeTile('7');
    // Set by hand with no link behind it, so the unlink finds a flag to clear but no cell to free.
    tile->GetComponent<platform::Animator>()->SetBool("isLinked", true);
    LinkageUtils::UnlinkMathObject(tile);
    EXPECT_FALSE(IsLinkedFlag(tile));
    for (PlaceHolder* cell : Board()[0]) {
        ExpectFree(cell);
    }
    // No tile of "2+7=9" bears this symbol, and the search answers with an empty list.
    EXPECT_TRUE(LinkageUtils::FindMathObjectsForSymbol('*').empty());
}

TEST_F(LinkingTest, CreateLinkMovesATileFromOneCellToAnother) {
    SceneObject* tile = FreeTile('7');
    SceneObject* a = &Board()[0][0]->Object();
    SceneObject* b = &Board()[0][4]->Object();
    LinkageUtils::CreateLink(a, tile);
    // No unlink comes in between: the second call itself has to release the first cell, or the
    // tile would hang on two springs.
    LinkageUtils::CreateLink(b, tile);
    ExpectFree(Board()[0][0]);
    // The link is read from both ends, as each side keeps its own pointer to the other.
    EXPECT_EQ(LinkageUtils::GetLinkedMathSceneObject(b), tile);
    EXPECT_EQ(LinkageUtils::GetLinkedPlaceHolderObject(tile), b);
    EXPECT_EQ(b->GetComponents<platform::SpringJoint2D>().size(), 1u);
}

// --- Staying in view -------------------------------------------------------------------------

TEST_F(LinkingTest, ATileOutsideTheInsetIsPushedBackEachAxisWithPushForceTimesTheStep) {
    SceneObject* tile = FreeTile('9');
    for (SceneObject* other : LinkageUtils::FindAllMathObjects()) {
        if (other != tile) {
            other->SetActive(false);  // nothing else may push it
        }
    }
    auto* body = tile->GetComponent<platform::Rigidbody2D>();
    const platform::Camera* camera = platform::Camera::Main();
    // Half the drawn width: a loose tile stands a little larger than its cell.
    const float h = 0.5f * tile->GetComponent<platform::SpriteRenderer>()->DrawnSize().x;
    const glm::vec2 lower = glm::vec2(camera->ScreenToWorldPoint({h, h, 0})) + glm::vec2(h, h);
    const glm::vec2 upper =
        glm::vec2(camera->ScreenToWorldPoint({540 - h, 960 - h, 0})) - glm::vec2(h, h);

    // The direction is the sign of the push expected on each axis, 0 for none. A tile exactly on
    // an edge counts as inside, and one past a corner is pushed on both axes at once.
    const struct {
        const char* what;
        glm::vec2 at;
        glm::vec2 direction;
    } cases[] = {
        {"left of and above the inset", {lower.x - 1, upper.y + 1}, {1, -1}},
        {"inside", {lower.x + 0.5f, lower.y + 0.5f}, {0, 0}},
        {"on the lower edges", {lower.x, lower.y}, {0, 0}},
        {"on the upper x edge", {upper.x, lower.y + 0.5f}, {0, 0}},
        {"below and right", {upper.x + 1, lower.y - 1}, {-1, 1}},
    };
    for (const auto& c : cases) {
        // Place and speed are both set anew, or the push of one case would add to the next.
        tile->SetPosition({c.at, 0});
        body->SetVelocity({0, 0});
        ASSERT_FALSE(tile->GetComponent<MathObject>()->linkedPlaceHolder) << c.what;
        // Called by hand and followed by a single physics step, so that exactly one push is
        // measured. Running whole frames could apply it more than once.
        tile->GetComponent<AlwaysInView>()->FixedUpdate();
        physics.Step(platform::SceneManager::ActiveScene(), platform::Time::FixedDeltaTime);
        // One step of 200 N × 0.02 s on 1 kg, less the step's damping (factor 1 / (1 + 4 × dt)).
        const float expected = 200 * 0.02f * 0.02f / (1 + 4 * 0.02f);
        const glm::vec2 v = body->Velocity();
        EXPECT_NEAR(v.x, c.direction.x * expected, 1e-4f) << c.what;
        EXPECT_NEAR(v.y, c.direction.y * expected, 1e-4f) << c.what;
    }
}

}  // namespace
