// The lifecycle and frame-order rules that game components rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// Where components write their callbacks, in the order they happen. The fixture points it at its
// own log for the length of a test.
std::vector<std::string>* journal = nullptr;

// Drops the note when no journal is set, so objects destroyed after TearDown do not write into a
// log that is going away.
void Note(const std::string& what) {
    if (journal != nullptr) {
        journal->push_back(what);
    }
}

// Writes each callback to the journal as label and name, such as "one.Awake", so that a test can
// compare a whole sequence at once.
class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {
        // Invoke finds methods by text, so Ping has to be registered under its name.
        ExposeMethod("Ping", &Recorder::Ping);
    }
    void Awake() override { Note(label_ + ".Awake"); }
    void OnEnable() override { Note(label_ + ".OnEnable"); }
    void Start() override { Note(label_ + ".Start"); }
    void Update() override { Note(label_ + ".Update"); }
    void OnDisable() override { Note(label_ + ".OnDisable"); }
    void OnDestroy() override { Note(label_ + ".OnDestroy"); }
    void Ping() { Note(label_ + ".Ping"); }

private:
    std::string label_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    // Runs one frame without input, by default a sixtieth of a second long.
    void Frame(float dt = 1.0f / 60) { engine.RunFrame(dt, {}); }

    // Declared before the engine, so it is built first and destroyed last.
    testsupport::EngineReset reset;
    Engine engine;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(LifecycleTest, SceneLoadRunsAwakeEnableThenLoadedEventThenStartBeforeUpdate) {
    SceneManager::RegisterScene("A", [](Scene& s) {
        s.CreateObject("one")->AddComponent<Recorder>("one");
        SceneObject* two = s.CreateObject("two");
        two->AddComponent<Recorder>("two");
        // During the build the first object can already be found by name.
        EXPECT_NE(s.Find("one"), nullptr);
    });
    // The fixture's address is the key under which the handler is removed at the end.
    SceneManager::AddSceneLoadedHandler(
        this, [](Scene& s, LoadSceneMode) { Note("loaded:" + s.Name()); });
    // Builds the scene within the call; only Start and Update wait for the first frame.
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    Frame();
    // Awake and OnEnable run as a pair for one object after the other. Start then runs for both
    // objects before the first Update, so an Update may rely on what another object's Start has
    // set up.
    const std::vector<std::string> expected = {
        "one.Awake", "one.OnEnable", "two.Awake",  "two.OnEnable", "loaded:A",
        "one.Start", "two.Start",    "one.Update", "two.Update",
    };
    EXPECT_EQ(log, expected);
    SceneManager::RemoveSceneLoadedHandler(this);
}

TEST_F(LifecycleTest, SwitchingScenesDestroysOldObjectsBeforeBuildingNewOnes) {
    SceneManager::RegisterScene("A",
                                [](Scene& s) { s.CreateObject("a")->AddComponent<Recorder>("a"); });
    SceneManager::RegisterScene("B",
                                [](Scene& s) { s.CreateObject("b")->AddComponent<Recorder>("b"); });
    SceneManager::LoadSceneNow("A");
    Frame();
    // Drops what loading A and its first frame wrote, leaving only the switch.
    log.clear();
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "A") << "the switch waits for the frame's end";
    Frame();
    // The old scene still gets its full update before it goes. "b.Start" is absent, because B is
    // built after the frame's updates and starts in the next one.
    const std::vector<std::string> expected = {"a.Update", "a.OnDisable", "a.OnDestroy", "b.Awake",
                                               "b.OnEnable"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "B");
}

namespace {
// Asks for the active scene from within OnDestroy, the moment when the old and the new scene could
// be mixed up.
class SceneNameOnDestroy : public Component {
public:
    void OnDestroy() override { Note("destroyed in:" + SceneManager::ActiveScene().Name()); }
};
}  // namespace

TEST_F(LifecycleTest, ObjectsOfTheOldSceneSeeTheirOwnSceneWhileItIsUnloaded) {
    SceneManager::RegisterScene(
        "A", [](Scene& s) { s.CreateObject("a")->AddComponent<SceneNameOnDestroy>(); });
    SceneManager::RegisterScene("B", [](Scene& s) { s.CreateObject("b"); });
    SceneManager::LoadSceneNow("A");
    // A is unloaded inside this call, while it is still the active scene; B takes its place only
    // afterwards.
    SceneManager::LoadSceneNow("B");
    EXPECT_EQ(log, std::vector<std::string>{"destroyed in:A"});
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "B");
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndCurrentSceneStays) {
    testsupport::LogCapture capture;
    SceneManager::RegisterScene("A", [](Scene& s) { s.CreateObject("a"); });
    SceneManager::LoadSceneNow("A");
    SceneManager::LoadScene("Nowhere");
    Frame();
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "A");
    EXPECT_TRUE(capture.ContainsSubstring("Nowhere"));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeWhenFirstActivatedAndSearchesSkipThem) {
    Scene& scene = SceneManager::ActiveScene();
    // Between BeginBuild and EndBuild, Awake is held back. That leaves time to deactivate the
    // parent before the child would wake.
    scene.BeginBuild();
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Recorder>("child");
    parent->SetActive(false);
    scene.EndBuild();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.Find("child"), nullptr);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // ActiveSelf is the object's own flag and stays true; ActiveInHierarchy also needs each parent
    // to be active.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(scene.Find("child"), child);
    parent->SetActive(false);
    // The first activation brings Awake and then OnEnable, though it was the parent that was
    // switched on. Switching it off again brings OnDisable alone.
    const std::vector<std::string> expected = {"child.Awake", "child.OnEnable", "child.OnDisable"};
    EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, TagSearchFollowsCreationOrderNotSiblingOrder) {
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* canvas = scene.CreateObject("canvas");
    std::vector<SceneObject*> made;
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = scene.CreateObject("tile" + std::to_string(i));
        o->SetTag("MathObject");
        o->SetParent(canvas);
        made.push_back(o);
    }
    // Moves the first tile behind its siblings, so creation order and sibling order now differ.
    made[0]->SetAsLastSibling();
    made[2]->SetActive(false);
    // Tile 0 still comes first, and the inactive tile 2 is left out.
    const std::vector<SceneObject*> expected = {made[0], made[1], made[3]};
    EXPECT_EQ(scene.FindAllWithTag("MathObject"), expected);
    // Confirms that the sibling order did change, without which the search above would prove
    // nothing.
    EXPECT_EQ(canvas->Child(canvas->ChildCount() - 1), made[0]);
}

TEST_F(LifecycleTest, DestroyAtEndOfFrameOrAtOnceAndRefsReadNull) {
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    auto* recorder = child->AddComponent<Recorder>("child");
    Ref<SceneObject> parentRef = parent;
    Ref<Recorder> recorderRef = recorder;

    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "deferred destruction keeps the object until the frame ends";
    Frame();
    EXPECT_FALSE(parentRef);
    // Destroying the parent takes the child and its component along, and refs to components read
    // null as well.
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(scene.Find("child"), nullptr);

    SceneObject* other = scene.CreateObject("other");
    Ref<SceneObject> otherRef = other;
    scene.DestroyImmediate(other);
    // No frame has run since the call, so the object is gone for refs and searches at once.
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(scene.Find("other"), nullptr);
}

namespace {

// Shared by the tests below, so each one that counts steps sets it to 0 first.
int taskSteps = 0;

// Runs without end, one count per frame, so the counter shows how long the task is kept alive.
Task CountSteps() {
    for (;;) {
        ++taskSteps;
        co_await NextFrame{};
    }
}

// Counts a single time, after a wait measured in game time, so it stands still while the time
// scale is zero.
Task WaitThenCount(float seconds) {
    co_await WaitForSeconds{seconds};
    ++taskSteps;
}

class SelfDestroyer : public Component {
public:
    // The first step, up to the first wait, runs within StartTask; the destruction comes in the
    // next frame, from inside the running task.
    Task DestroySelfInStep() {
        co_await NextFrame{};
        Object().GetScene().DestroyImmediate(&Object());
        ++taskSteps;  // the frame is still valid here: memory goes at the end of the frame
        co_await NextFrame{};
        ++taskSteps;  // never reached
    }
};

}  // namespace

TEST_F(LifecycleTest, TaskRunsFirstStepAtOnceThenOncePerFrameAndEndsWithItsComponent) {
    taskSteps = 0;
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* o = scene.CreateObject("o");
    auto* c = o->AddComponent<Recorder>("o");
    c->StartTask(CountSteps());
    // StartTask has already run the task up to its first wait.
    EXPECT_EQ(taskSteps, 1);
    Frame();
    Frame();
    EXPECT_EQ(taskSteps, 3);
    scene.Destroy(o);
    Frame();  // resumes once more in its last frame, then dies with the object
    Frame();
    // One count at the start and one in each of the first three frames make 4; the fourth frame
    // adds nothing.
    EXPECT_EQ(taskSteps, 4);
}

TEST_F(LifecycleTest, DeactivatingTheObjectEndsItsTasks) {
    taskSteps = 0;
    SceneObject* o = SceneManager::ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<Recorder>("o");
    c->StartTask(CountSteps());
    o->SetActive(false);
    // Switching the object on again does not bring its tasks back.
    o->SetActive(true);
    Frame();
    // Just the step that ran inside StartTask.
    EXPECT_EQ(taskSteps, 1);
    EXPECT_EQ(c->RunningTaskCount(), 0);
}

TEST_F(LifecycleTest, TaskMayDestroyItsOwnObject) {
    taskSteps = 0;
    SceneObject* o = SceneManager::ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<SelfDestroyer>();
    c->StartTask(c->DestroySelfInStep());
    Frame();
    Frame();
    Frame();
    // The count after the destruction is reached, the one behind the next wait is not, even over
    // two more frames.
    EXPECT_EQ(taskSteps, 1);
}

TEST_F(LifecycleTest, TimeScaleZeroHoldsGameTimeWaitsAndDelayedCallsButNotFrameWaits) {
    taskSteps = 0;
    SceneObject* o = SceneManager::ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<Recorder>("o");
    c->StartTask(WaitThenCount(0.1f));
    c->Invoke("Ping", 0.1f);
    // Labelled "c", so that its notes are not taken for those of "o".
    auto* counter =
        SceneManager::ActiveScene().CreateObject("counter")->AddComponent<Recorder>("c");
    counter->StartTask(CountSteps());

    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    // One count at the start plus 30 frames.
    EXPECT_EQ(taskSteps, 31) << "frame-counted task kept running; the timed one did not";
    EXPECT_EQ(std::count(log.begin(), log.end(), "o.Ping"), 0);

    Time::SetTimeScale(1);
    // Six frames come to 0.1 s only up to rounding; the seventh is surely past it.
    for (int i = 0; i < 7; ++i) {
        Frame();
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "o.Ping"), 1);
    // Seven more frame counts, and one from the timed task, which has now finished its wait.
    EXPECT_EQ(taskSteps, 31 + 7 + 1);
}

TEST_F(LifecycleTest, DelayedCallIsDroppedWithItsComponentAndUnknownNamesAreLogged) {
    testsupport::LogCapture capture;
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* o = scene.CreateObject("o");
    auto* c = o->AddComponent<Recorder>("o");
    // Due after about three frames, while the object goes at the end of the first.
    c->Invoke("Ping", 0.05f);
    c->Invoke("NoSuchMethod", 0.0f);
    // The unknown name is reported by Invoke itself, before a frame has run.
    EXPECT_TRUE(capture.ContainsSubstring("NoSuchMethod"));
    scene.Destroy(o);
    // Ten frames are about 0.17 s, well past the 0.05 s at which the call would have come.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "o.Ping"), 0);
}

TEST_F(LifecycleTest, TemplateCopiesGetFreshComponentsAwakenedAfterTheWholeTree) {
    ObjectTemplates::Register("Things/Widget", [](SceneObject& root) {
        root.SetLocalPosition({1, 2, 3});
        root.AddComponent<Recorder>("root");
        Scene& s = root.GetScene();
        s.CreateObject("Text", &root)->AddComponent<Recorder>("text");
    });
    const ObjectTemplate* widget = ObjectTemplates::Load("Things/Widget");
    ASSERT_NE(widget, nullptr);
    // Two copies of one template: each must have its own components, or a change in one would show
    // in the other.
    SceneObject* a = Instantiate(*widget);
    SceneObject* b = Instantiate(*widget);
    EXPECT_NE(a->GetComponent<Recorder>(), b->GetComponent<Recorder>());
    // The name is the last part of the template's path.
    EXPECT_EQ(a->Name(), "Widget");
    EXPECT_EQ(a->Position(), glm::vec3(1, 2, 3));
    ASSERT_NE(a->FindChild("Text"), nullptr);
    // The log holds the callbacks of both copies; the first four belong to a, as it was made
    // first.
    const std::vector<std::string> firstCopy(log.begin(), log.begin() + 4);
    const std::vector<std::string> expected = {"root.Awake", "root.OnEnable", "text.Awake",
                                               "text.OnEnable"};
    EXPECT_EQ(firstCopy, expected);

    testsupport::LogCapture capture;
    EXPECT_EQ(ObjectTemplates::Load("Missing"), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring("Missing"));
}

namespace {
// Counts physics steps, which may run several times or not at all in one frame.
class StepCounter : public Component {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};
}  // namespace

TEST_F(LifecycleTest, AnIdleWindowsLongFramePassesAllItsTimeButBoundedPhysicsSteps) {
    SceneObject* o = SceneManager::ActiveScene().CreateObject("o");
    auto* c = o->AddComponent<Recorder>("o");
    auto* counter = o->AddComponent<StepCounter>();
    // Due within the long frame below, though not at its end.
    c->Invoke("Ping", 2.0f);
    Frame();
    const double before = Time::GameTime();
    const int stepsBefore = counter->steps;
    Frame(2.5f);  // the loop slept two and a half seconds
    EXPECT_NEAR(Time::GameTime() - before, 2.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime() - before, 2.5, 1e-6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "o.Ping"), 1) << "the call came due in it";
    // At 0.02 s a step, 2.5 s would owe about 125 steps; running them all would make a slow frame
    // slower still.
    EXPECT_EQ(counter->steps - stepsBefore, Engine::MaxStepsPerFrame)
        << "steps keep their size; the rest of the debt is dropped";
    Frame();
    // A frame of 1/60 s is shorter than a step and owes at most one. More would mean that the
    // dropped debt had been kept.
    EXPECT_LE(counter->steps - stepsBefore, Engine::MaxStepsPerFrame + 1);

    Time::SetTimeScale(0.5f);
    Frame(2.0f);
    // 2.0 s of real time at half speed is 1.0 s of game time.
    EXPECT_NEAR(Time::DeltaTime(), 1.0f, 1e-6f) << "game time keeps its scale";
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0f, 1e-6f);
}

TEST_F(LifecycleTest, WakeRequestsKeepTheEarliestAndLastOneFrame) {
    Frame();
    // No request was made in that frame, so there is no time to wake at.
    EXPECT_FALSE(Time::WakeAt());
    const double now = Time::UnscaledTime();
    Time::WakeWithin(0.5);
    Time::WakeWithin(0.2);
    Time::WakeWithin(0.9);
    // Checked first, because reading an empty optional below would be undefined.
    ASSERT_TRUE(Time::WakeAt());
    // Of 0.5, 0.2 and 0.9 the earliest wins, whatever the order of the calls.
    EXPECT_NEAR(*Time::WakeAt(), now + 0.2, 1e-9);
    Time::WakeWithin(-1);  // overdue: at once
    // A negative delay counts as zero: the wake time is now, not one second ago.
    EXPECT_NEAR(*Time::WakeAt(), now, 1e-9);
    Frame();
    EXPECT_FALSE(Time::WakeAt()) << "a request holds for the frame it is made in";
}

namespace {
// Callbacks that come from a base class, and a component with a Start only: the frame loops
// skip only callbacks a class does not have.
class StepRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void FixedUpdate() override { Note("step"); }
};
// Overrides nothing itself: Start and Update come from two classes up, FixedUpdate from one.
class InheritsItsCallbacks : public StepRecorder {
public:
    InheritsItsCallbacks() : StepRecorder("inherits") {}
};
class StartsOnly : public Component {
public:
    void Start() override { Note("startsOnly.Start"); }
};
}  // namespace

TEST_F(LifecycleTest, InheritedCallbacksRunAndAComponentWithoutThemIsStillStartedInTheStep) {
    Frame();
    SceneObject* o = SceneManager::ActiveScene().CreateObject("o");
    // Added first, so its Start also comes first in the expected order.
    o->AddComponent<StartsOnly>();
    o->AddComponent<InheritsItsCallbacks>();
    // Drops the Awake and OnEnable notes that AddComponent has just caused.
    log.clear();
    Frame(Time::FixedDeltaTime);  // one physics step
    // Both Starts come before the step, so FixedUpdate does not run on a component that has not
    // been started.
    const std::vector<std::string> expected = {"startsOnly.Start", "inherits.Start", "step",
                                               "inherits.Update"};
    EXPECT_EQ(log, expected);
    log.clear();
    Frame(Time::FixedDeltaTime);
    // Start is not repeated; from the second frame on only the step and the update remain.
    EXPECT_EQ(log, (std::vector<std::string>{"step", "inherits.Update"}));
}

// Tag searches are kept between changes of the scene: each kind of change must show in the next
// search after one was made.
TEST_F(LifecycleTest, TagSearchesFollowEveryChangeAfterAnEarlierSearch) {
    // One change to the scene, and how many "Tile" objects a search must find after it. Lambdas
    // without captures convert to the plain function pointer.
    struct Case {
        const char* change;
        void (*apply)(Scene& scene, SceneObject& tagged, SceneObject& other);
        size_t found;
    };
    const Case cases[] = {
        {"nothing", [](Scene&, SceneObject&, SceneObject&) {}, 1},
        {"retagged", [](Scene&, SceneObject& t, SceneObject&) { t.SetTag("Other"); }, 0},
        {"another tagged", [](Scene&, SceneObject&, SceneObject& o) { o.SetTag("Tile"); }, 2},
        {"deactivated", [](Scene&, SceneObject& t, SceneObject&) { t.SetActive(false); }, 0},
        {"parent deactivated",
         [](Scene&, SceneObject& t, SceneObject&) { t.Parent()->SetActive(false); }, 0},
        {"moved under an inactive parent",
         [](Scene&, SceneObject& t, SceneObject& o) {
             o.SetActive(false);
             t.SetParent(&o);
         },
         0},
        {"destroyed", [](Scene& s, SceneObject& t, SceneObject&) { s.DestroyImmediate(&t); }, 0},
        {"one made",
         [](Scene& s, SceneObject&, SceneObject&) { s.CreateObject("new")->SetTag("Tile"); }, 2},
    };
    Scene& scene = SceneManager::ActiveScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SceneObject* parent = scene.CreateObject("parent");
        SceneObject* tagged = scene.CreateObject("tagged", parent);
        tagged->SetTag("Tile");
        SceneObject* other = scene.CreateObject("other", parent);
        // More than a check of the setup: this first search fills the kept result, which the
        // change must then make invalid.
        ASSERT_EQ(scene.FindAllWithTag("Tile").size(), 1u);
        c.apply(scene, *tagged, *other);
        EXPECT_EQ(scene.FindAllWithTag("Tile").size(), c.found);
        for (SceneObject* o : scene.Roots()) {
            scene.DestroyImmediate(o);
        }
        // No frame runs in this test, so the destroyed objects are cleared by hand before the next
        // case builds its tree.
        scene.FlushDestroyed();
    }
}
