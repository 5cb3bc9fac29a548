// Finding components by class: by the class itself, by a base class, never by an unrelated
// class, whichever order the classes are first met in.
#include <gtest/gtest.h>

#include "../EngineTestSupport.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

class Shape : public Component {};
class Box final : public Shape {};
class Circle : public Shape {};
class Ring final : public Circle {};
class Unrelated final : public Component {};

TEST(ComponentLookup, FindsByOwnClassAndEveryBaseOnly) {
    testsupport::EngineReset reset;
    Engine engine;
    SceneObject* ring = nullptr;
    SceneObject* box = nullptr;
    SceneManager::RegisterScene("Lookup", [&](Scene& s) {
        ring = s.CreateObject("ring");
        box = s.CreateObject("box");
        ring->AddComponent<Ring>();
        box->AddComponent<Box>();
    });
    SceneManager::LoadScene("Lookup");
    engine.RunFrame(1.0f / 60, {});

    // Asked twice each: the second answer comes from what the first remembered.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_NE(ring->GetComponent<Ring>(), nullptr);
        EXPECT_NE(ring->GetComponent<Circle>(), nullptr);
        EXPECT_EQ(ring->GetComponent<Shape>(), ring->GetComponent<Ring>());
        EXPECT_NE(ring->GetComponent<Component>(), nullptr);
        EXPECT_EQ(ring->GetComponent<Box>(), nullptr);
        EXPECT_EQ(ring->GetComponent<Unrelated>(), nullptr);

        EXPECT_NE(box->GetComponent<Shape>(), nullptr);
        EXPECT_EQ(box->GetComponent<Circle>(), nullptr);
        EXPECT_EQ(box->GetComponent<Ring>(), nullptr);
    }
    box->AddComponent<Circle>();
    EXPECT_EQ(box->GetComponents<Shape>().size(), 2u);
    EXPECT_EQ(box->GetComponents<Circle>().size(), 1u);
}

TEST(ComponentLookup, AComponentMadeOutsideAnObjectStillAnswersAs) {
    Ring ring;
    Box box;
    EXPECT_NE(ring.As<Circle>(), nullptr);
    EXPECT_EQ(box.As<Circle>(), nullptr);  // same id 0, a different answer
    EXPECT_NE(box.As<Shape>(), nullptr);
}

}  // namespace
