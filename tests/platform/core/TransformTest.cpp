// World placement through the parent chain.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "../EngineTestSupport.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// The tolerance is absolute and applies to each axis, as products of float rotations and scales
// rarely land on the exact value.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    testsupport::EngineReset reset;
    // Bound once per test, after reset has been constructed, since members are initialised in the
    // order they are declared.
    Scene& scene = SceneManager::ActiveScene();
};

}  // namespace

TEST_F(TransformTest, ChildWorldPositionFollowsParentScaleRotationAndTranslation) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    SceneObject* child = scene.CreateObject("child", parent);
    child->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), a quarter
    // turn about z makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
    ExpectNear(child->Position(), {10, 2, 0});
    // Sets a world position, so the parent's transform has to be undone to get the local one:
    // (-10, 0, 0) turned back is (0, 10, 0), halved by the scale to (0, 5, 0).
    child->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalPosition({5, 5, 0});
    parent->SetLocalScale({2, 2, 1});
    SceneObject* a = scene.CreateObject("a");
    a->SetLocalPosition({1, 1, 0});
    // With true the world placement stays and the local values are recomputed: position (1 - 5) /
    // 2 = -2 on x and y, and scale 0.5 on both to cancel the parent's 2.
    a->SetParent(parent, true);
    ExpectNear(a->Position(), {1, 1, 0});
    ExpectNear(a->LossyScale(), {1, 1, 1});

    SceneObject* b = scene.CreateObject("b");
    b->SetLocalPosition({1, 1, 0});
    // With false the local values stay and the object moves in the world: 5 + 2 * 1 = 7 on x and
    // y.
    b->SetParent(parent, false);
    ExpectNear(b->Position(), {7, 7, 0});
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(b->SiblingIndex(), 1);
    // The order was a, b; moving a to the end shifts b down to index 0 and leaves the number of
    // children as it was.
    a->SetAsLastSibling();
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(parent->FindChild("b"), b);
}

TEST_F(TransformTest, RotateAroundFollowsTheRightHandRule) {
    SceneObject* o = scene.CreateObject("o");
    o->SetPosition({0, 1, 0});
    // The angle is in degrees. The point starts on +y, and a positive quarter turn about +z
    // carries it to -x; a left-handed turn would end at +x.
    o->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(o->Position(), {-1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAxisAtTarget) {
    SceneObject* o = scene.CreateObject("o");
    o->SetPosition({0, 0, -3});
    // The target lies 3 units along +x at the same height, so the local +z axis must turn to +x
    // while local up stays +y.
    o->LookAt({3, 0, -3});
    ExpectNear(o->Rotation() * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(o->Rotation() * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    testsupport::LogCapture capture;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    // Accepting this would close a loop of parents, and a walk up the chain, as for a world
    // matrix, would not end. The refusal must leave both links unchanged and write to the log.
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_FALSE(capture.lines.empty());
}

// World matrices are kept between reads: every way a placement changes must reach the objects
// below, whose matrices were read (and kept) before the change.
TEST_F(TransformTest, KeptWorldMatricesFollowEveryChangeAboveThem) {
    struct Case {
        const char* change;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // round's objects as arguments.
        void (*apply)(SceneObject& root, SceneObject& middle, SceneObject& other);
    };
    // World and local setters have rows of their own, and so do changes at the root and in the
    // middle, because each may reach the leaf's kept matrix by a different path.
    const Case cases[] = {
        {"root moved",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.SetPosition({3, 4, 0});
         }},
        {"root moved locally",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.SetLocalPosition({-2, 1, 5});
         }},
        {"root scaled",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.SetLocalScale({2, 3, 1});
         }},
        {"root turned",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
         }},
        {"middle turned locally",
         [](SceneObject&, SceneObject& m, SceneObject&) {
             m.SetLocalRotation(glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0)));
         }},
        {"middle turned about a point",
         [](SceneObject&, SceneObject& m, SceneObject&) {
             m.RotateAround({1, 1, 0}, {0, 0, 1}, 90);
         }},
        {"middle under another parent, keeping its local values",
         [](SceneObject&, SceneObject& m, SceneObject& o) { m.SetParent(&o, false); }},
        {"middle to the top level, keeping its local values",
         [](SceneObject&, SceneObject& m, SceneObject&) { m.SetParent(nullptr, false); }},
    };
    // The names repeat from round to round, so the checks go through the pointers made here and
    // not through a lookup by name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneObject* root = scene.CreateObject("root");
        root->SetLocalPosition({1, 2, 0});
        SceneObject* middle = scene.CreateObject("middle", root);
        middle->SetLocalPosition({0, 1, 0});
        // Before any change the leaf is at (1, 2, 0) + (0, 1, 0) + 0.5 * (2, 0, 0) = (2, 3, 0).
        middle->SetLocalScale({0.5f, 0.5f, 1});
        SceneObject* leaf = scene.CreateObject("leaf", middle);
        leaf->SetLocalPosition({2, 0, 0});
        SceneObject* other = scene.CreateObject("other");
        other->SetLocalPosition({-7, 3, 1});
        // Placed and scaled unlike root, so a matrix kept from the old parent gives a wrong
        // answer: under this one the leaf belongs at (-4, 6, 1).
        other->SetLocalScale({3, 3, 3});
        (void)leaf->LocalToWorld();  // kept now, along with its parents'
        (void)other->LocalToWorld();
        c.apply(*root, *middle, *other);
        // What the chain gives, worked out afresh from the local values.
        glm::mat4 expected(1);
        // Goes from the leaf up, putting each parent's matrix on the left so that the leaf's own
        // is applied first. Parent() is read after the change, so a moved middle is followed along
        // its new chain.
        for (const SceneObject* o = leaf; o != nullptr; o = o->Parent()) {
            expected = glm::translate(glm::mat4(1), o->LocalPosition()) *
                       glm::mat4_cast(o->LocalRotation()) *
                       glm::scale(glm::mat4(1), o->LocalScale()) * expected;
        }
        // The position is read before the matrix, so this call has to notice the change by itself.
        const glm::vec3 p = leaf->Position();
        ExpectNear(p, glm::vec3(expected[3]));
        // GLM matrices are stored by column: 0 and 1 are the x and y axes with rotation and scale
        // in them, 3 is the translation.
        ExpectNear(glm::vec3(leaf->LocalToWorld()[0]), glm::vec3(expected[0]));
        ExpectNear(glm::vec3(leaf->LocalToWorld()[1]), glm::vec3(expected[1]));
        scene.DestroyImmediate(root);
        scene.DestroyImmediate(other);
    }
}
