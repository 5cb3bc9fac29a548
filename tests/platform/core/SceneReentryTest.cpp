// Callbacks that change the scene while the engine is walking it: destroying from OnDestroy or
// OnDisable, adding components from Awake, reparenting onto destroyed objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// Null outside a running test, which makes Note do nothing. TearDown clears it before the
// fixture's members are destroyed: log is declared last and so goes first, and a callback fired
// while engine or reset is torn down would otherwise write into a dead vector.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& what) {
    if (journal != nullptr) {
        journal->push_back(what);
    }
}

// Records its callbacks and runs an optional action from one of them.
class Hook : public Component {
public:
    explicit Hook(std::string label) : label_(std::move(label)) {}
    // An empty function means no action. The tests set these through the pointer AddComponent
    // returns, so onAwake is in time just when Awake has been held back until then.
    std::function<void(Hook&)> onAwake, onDisable, onDestroy;

    void Awake() override {
        Note(label_ + ".Awake");
        if (onAwake) {
            onAwake(*this);
        }
        // The closing entry lets a test tell what ran nested inside onAwake from what ran after
        // it.
        Note(label_ + ".Awake done");
    }
    void OnEnable() override { Note(label_ + ".OnEnable"); }
    void OnDisable() override {
        Note(label_ + ".OnDisable");
        // The action is moved out before it is called, so if it leads back into this callback the
        // member is already empty and the action does not start again.
        if (auto action = std::exchange(onDisable, nullptr)) {
            action(*this);
        }
    }
    void OnDestroy() override {
        Note(label_ + ".OnDestroy");
        // Emptied first here too: a second OnDestroy is still logged, so it shows up as a count of
        // 2 instead of an endless recursion.
        if (auto action = std::exchange(onDestroy, nullptr)) {
            action(*this);
        }
    }

private:
    std::string label_;
};

long CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

class SceneReentryTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    Scene& scene() { return SceneManager::ActiveScene(); }

    // Declared before engine, so it is constructed first and destroyed last, around the engine's
    // whole life.
    testsupport::EngineReset reset;
    Engine engine;
    std::vector<std::string> log;
};

}  // namespace

// Each row destroys the object at once from inside a callback of its own destruction.
struct DestroyFromCallbackCase {
    // Becomes the suffix of the generated test name, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    bool fromDisable;       // else from OnDestroy
    bool destroyComponent;  // the destruction that starts it: the component alone, else the object
};

class DestroyFromCallbackTest : public SceneReentryTest,
                                public ::testing::WithParamInterface<DestroyFromCallbackCase> {};

TEST_P(DestroyFromCallbackTest, EveryComponentGetsOnDestroyExactlyOnce) {
    const DestroyFromCallbackCase& c = GetParam();
    SceneObject* o = scene().CreateObject("o");
    SceneObject* child = scene().CreateObject("child", o);
    auto* first = o->AddComponent<Hook>("first");
    o->AddComponent<Hook>("second");
    child->AddComponent<Hook>("child");
    // Asks the hook for its object, so the whole object goes even when the destruction under way
    // began with the component alone.
    auto destroyOwnObject = [](Hook& h) { h.Object().GetScene().DestroyImmediate(&h.Object()); };
    (c.fromDisable ? first->onDisable : first->onDestroy) = destroyOwnObject;

    if (c.destroyComponent) {
        scene().DestroyImmediate(first);
    } else {
        scene().DestroyImmediate(o);
    }
    // A frame is run before counting, so that a callback put off until then would be counted as
    // well.
    engine.RunFrame(1.0f / 60, {});

    for (const char* label : {"first", "second", "child"}) {
        EXPECT_EQ(CountOf(log, std::string(label) + ".OnDestroy"), 1) << label;
        // At most once, not exactly once: the test leaves open whether OnDisable runs for each
        // component, but a repeat is an error.
        EXPECT_LE(CountOf(log, std::string(label) + ".OnDisable"), 1) << label;
    }
    EXPECT_EQ(scene().Find("o"), nullptr);
    EXPECT_EQ(scene().Find("child"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyFromCallbackTest,
    ::testing::Values(DestroyFromCallbackCase{"ObjectFromOnDestroy", false, false},
                      DestroyFromCallbackCase{"ObjectFromOnDisable", true, false},
                      DestroyFromCallbackCase{"ComponentThenObjectFromOnDestroy", false, true},
                      DestroyFromCallbackCase{"ComponentThenObjectFromOnDisable", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneReentryTest, ComponentAddedInAwakeDoesNotEnableTheAdderBeforeItsAwakeEnds) {
    SceneObject* o = scene().CreateObject("o");
    // Holds back Awake, so onAwake can be set on the component after AddComponent has returned it.
    scene().BeginBuild();
    auto* adder = o->AddComponent<Hook>("adder");
    adder->onAwake = [](Hook& h) { h.Object().AddComponent<Hook>("added"); };
    scene().EndBuild();

    // The added component goes through its whole start inside adder's Awake, while adder's own
    // OnEnable waits until that Awake has returned.
    const std::vector<std::string> expected = {"adder.Awake",      "added.Awake",
                                               "added.Awake done", "added.OnEnable",
                                               "adder.Awake done", "adder.OnEnable"};
    EXPECT_EQ(log, expected);
}

TEST_F(SceneReentryTest, ReparentingOntoOrOfADestroyedObjectIsRefused) {
    testsupport::LogCapture logs;
    SceneObject* gone = scene().CreateObject("gone");
    SceneObject* o = scene().CreateObject("o");
    o->AddComponent<Hook>("o");
    scene().DestroyImmediate(gone);

    o->SetParent(gone, true);  // a raw pointer of this frame: memory still there, object dead
    EXPECT_EQ(o->Parent(), nullptr);
    // The other way round: a dead object under a live parent would leave o with a child whose
    // memory goes at the next frame.
    gone->SetParent(o, true);
    EXPECT_EQ(o->ChildCount(), 0);

    engine.RunFrame(1.0f / 60, {});  // releases the dead object's memory
    // Looked up again after the release, because a link left between the two objects could take o
    // along with the dead one.
    EXPECT_EQ(scene().Find("o"), o) << "o must still be in the scene, alive";
    EXPECT_EQ(CountOf(log, "o.OnDestroy"), 0);
}
