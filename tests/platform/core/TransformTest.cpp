// World placement through the parent chain.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "../EngineTestSupport.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    testsupport::EngineReset reset;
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
    ExpectNear(child->Position(), {10, 2, 0});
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
    a->SetParent(parent, true);
    ExpectNear(a->Position(), {1, 1, 0});
    ExpectNear(a->LossyScale(), {1, 1, 1});

    SceneObject* b = scene.CreateObject("b");
    b->SetLocalPosition({1, 1, 0});
    b->SetParent(parent, false);
    ExpectNear(b->Position(), {7, 7, 0});
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(b->SiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(parent->FindChild("b"), b);
}

TEST_F(TransformTest, RotateAroundFollowsTheRightHandRule) {
    SceneObject* o = scene.CreateObject("o");
    o->SetPosition({0, 1, 0});
    o->RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(o->Position(), {-1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAxisAtTarget) {
    SceneObject* o = scene.CreateObject("o");
    o->SetPosition({0, 0, -3});
    o->LookAt({3, 0, -3});
    ExpectNear(o->Rotation() * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(o->Rotation() * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    testsupport::LogCapture capture;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_FALSE(capture.lines.empty());
}
