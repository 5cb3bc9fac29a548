// The animation controller: states chosen from boolean parameters, tweens from the values at
// entry, events exactly once per play, game time versus real time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

// Plays small controllers through an Engine without a window and checks which state an Animator is
// in, what it has written to the scene and which events it has called. The fixture builds a tile:
// the parent object carries the Animator and a listener, and its child "Body" is what the tracks
// change. Tests set booleans or call Play, step frames of chosen lengths, then read the state,
// scale, colour and call counts. This clip length is shared by the controller and the tests, so
// their waits follow it if it changes.
constexpr float ReleaseSeconds = 0.2f;

// The tile's look, as the puzzle scene's content would declare it.
std::shared_ptr<const AnimatorController> TileController() {
    // Picking leads to Picked from any state, and letting go leads to Release. Both ways out of
    // Release wait for its clip, then isLinked decides: true gives Linked, false gives Rest. The
    // two conditions are opposites, so exactly one holds and Release can't get stuck. Between Rest
    // and Linked the flag acts at once, without waiting for a clip. The clips whose timing is
    // measured halfway use linear easing, so the expected values are plain averages.
    return std::make_shared<AnimatorController>(
        AnimatorController{
            .parameters = {{"isLinked"}, {"isPicked"}},
            .states =
                {
                    {.name = "Rest",
                     .clip = {.duration = 0.2f, .tracks = {AnimTrack::Scale("Body", 1)}}},
                    {.name = "Picked",
                     .clip = {.duration = 0.2f,
                              .ease = Ease::Linear,
                              .tracks = {AnimTrack::Scale("Body", 1.2f)}}},
                    {.name = "Release",
                     .clip = {.duration = ReleaseSeconds,
                              .ease = Ease::Linear,
                              .tracks = {AnimTrack::Scale("Body", 1)},
                              .events = {{.method = "OnEndRelease"}}}},
                    {.name = "Linked",
                     .clip = {.duration = 0.2f,
                              .tracks = {AnimTrack::Tint("Body", {0.8f, 0.49f, 0.16f, 1})}}},
                },
            .defaultState = "Rest",
            .transitions = {
                {.from = AnimTransition::AnyState,
                 .to = "Picked",
                 .conditions = {{"isPicked", true}}},
                {.from = "Picked", .to = "Release", .conditions = {{"isPicked", false}}},
                {.from = "Release",
                 .to = "Linked",
                 .conditions = {{"isLinked", true}},
                 .afterClip = true},
                {.from = "Release",
                 .to = "Rest",
                 .conditions = {{"isLinked", false}},
                 .afterClip = true},
                {.from = "Rest", .to = "Linked", .conditions = {{"isLinked", true}}},
                {.from = "Linked", .to = "Rest", .conditions = {{"isLinked", false}}},
            }});
}

// Stands in for the tile's drag component: the release clip calls it back by name.
class ReleaseListener : public Component {
public:
    // Clips name their event method as text, so the string here must match the one in the
    // controller; the compiler can't catch a difference.
    ReleaseListener() { ExposeMethod("OnEndRelease", &ReleaseListener::OnEndRelease); }
    void OnEndRelease() { ++calls; }
    int calls = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    // The controller is set last, when the "Body" child, its renderer and the listener that it
    // refers to by name all exist.
    void SetUp() override {
        tile = scene().CreateObject("MathObject");
        body = scene().CreateObject("Body", tile);
        sprite = body->AddComponent<SpriteRenderer>();
        listener = tile->AddComponent<ReleaseListener>();
        animator = tile->AddComponent<Animator>();
        animator->SetController(TileController());
    }
    Scene& scene() { return SceneManager::ActiveScene(); }
    void Run(float seconds, float step = 1.0f / 60) {
        // The small tolerance keeps rounding in the summed steps from adding a frame: 0.1 s in
        // steps of 0.05 is two frames. A step longer than the whole time still runs once, so 2 s
        // in steps of 10 is a single frame of 10 s.
        for (float t = 0; t < seconds - 1e-5f; t += step) {
            engine.RunFrame(step, {});
        }
    }
    float BodyScale() const { return body->LocalScale().x; }

    // Declared before the engine, so the static state is cleared before the engine is built and
    // again after it is gone.
    testsupport::EngineReset reset;
    Engine engine;
    // These point into the active scene. The fixture never deletes them, and they are valid only
    // while their objects exist.
    SceneObject* tile = nullptr;
    SceneObject* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    ReleaseListener* listener = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, StatesFollowTheTileFlags) {
    struct Case {
        bool linkedAtRelease;
        const char* settlesIn;
    };
    for (const Case c : {Case{false, "Rest"}, Case{true, "Linked"}}) {
        SCOPED_TRACE(c.settlesIn);
        // Brings the tile back to a known state, because both cases use the same animator.
        animator->Play("Rest");
        animator->SetBool("isLinked", false);
        Run(0.5f);
        ASSERT_EQ(animator->CurrentState(), "Rest");
        animator->SetBool("isPicked", true);
        Run(0.1f);
        EXPECT_EQ(animator->CurrentState(), "Picked");
        // 0.3 s in total, past the end of the 0.2 s clip, with isPicked still true.
        Run(0.2f);
        EXPECT_EQ(animator->CurrentState(), "Picked");  // any-state never re-enters itself
        // Both flags change before the next frame, so Release already has the final link flag when
        // its clip ends.
        animator->SetBool("isPicked", false);
        animator->SetBool("isLinked", c.linkedAtRelease);
        engine.RunFrame(1.0f / 60, {});
        EXPECT_EQ(animator->CurrentState(), "Release");  // waits for its clip to end
        // With the frame before it, this passes the 0.2 s of the clip, so the waiting transition
        // can be taken.
        Run(ReleaseSeconds);
        EXPECT_EQ(animator->CurrentState(), c.settlesIn);
    }
    animator->SetBool("isLinked", false);
    // 0.05 s is shorter than Linked's own clip; leaving Linked doesn't wait for it.
    Run(0.05f);
    EXPECT_EQ(animator->CurrentState(), "Rest");
}

TEST_F(AnimatorTest, ReleaseEventFiresExactlyOnceAtTheEndWhateverTheFrameStep) {
    // Steps shorter than the clip, exactly as long, and far longer, so that the end of the clip
    // falls between frames, on a frame, or deep inside one.
    for (const float step : {1.0f / 60, 0.05f, ReleaseSeconds, 1.0f, 10.0f}) {
        SCOPED_TRACE(step);
        // The listener is shared by all steps, so its count starts again for each.
        listener->calls = 0;
        animator->SetBool("isPicked", true);
        engine.RunFrame(step, {});
        animator->SetBool("isPicked", false);
        engine.RunFrame(step, {});  // enters Release and moves it by one step
        // A step as long as the clip or longer may reach the end in this very frame, so only
        // shorter ones can be checked for firing early.
        if (step < ReleaseSeconds) {
            EXPECT_EQ(listener->calls, 0) << "fired before the end of the clip";
        }
        // Runs well past the end: a second call from staying in Release or from leaving it would
        // show in the count.
        Run(2.0f, step);
        EXPECT_EQ(listener->calls, 1);
        EXPECT_EQ(animator->CurrentState(), "Rest");
        EXPECT_FLOAT_EQ(BodyScale(), 1);
    }
}

TEST_F(AnimatorTest, EventFiresOncePerPlayWhileTheStateStaysAndAgainWhenReplayed) {
    // A second animator, on the child, with a listener of its own. The tile's listener has the
    // same method and must stay at 0.
    auto* a = body->AddComponent<Animator>();
    body->AddComponent<ReleaseListener>();
    // The second event's time of 9 s lies beyond the 0.5 s clip. No default state is named, and
    // the only state plays from the start.
    a->SetController(std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Pulse",
                    .clip = {.duration = 0.5f,
                             .events = {{.time = 0.25f, .method = "OnEndRelease"},
                                        {.time = 9.0f, .method = "OnEndRelease"}}}}}}));
    auto* bodyListener = body->GetComponent<ReleaseListener>();
    Run(0.2f);
    EXPECT_EQ(bodyListener->calls, 0);
    Run(2.0f);
    EXPECT_EQ(bodyListener->calls, 2);  // the late event is held to the clip's end
    // Playing the state that is already current starts it afresh, so both events are due again.
    // One frame of 10 s passes the two together, and the extra second must add none: 2 + 2 = 4.
    a->Play("Pulse");
    engine.RunFrame(10.0f, {});
    Run(1.0f);
    EXPECT_EQ(bodyListener->calls, 4);
    EXPECT_EQ(listener->calls, 0);  // only the animator's own object is called
}

TEST_F(AnimatorTest, InterruptedTweenGoesOnFromWhereItWasAndLeavesThePropertyAloneOnceDone) {
    animator->SetBool("isPicked", true);
    Run(0.1f);  // half way to 1.2, linear
    const float mid = BodyScale();
    EXPECT_NEAR(mid, 1.1f, 0.01f);
    animator->SetBool("isPicked", false);
    // A frame of no length still takes the transition. The scale must not jump, which shows that
    // the new tween starts from the value found at entry and not from Picked's target of 1.2.
    engine.RunFrame(0, {});  // enter Release without moving
    EXPECT_FLOAT_EQ(BodyScale(), mid);
    // Half of Release from about 1.1 towards 1 gives about 1.05.
    Run(ReleaseSeconds / 2);
    EXPECT_NEAR(BodyScale(), (mid + 1) / 2, 0.01f);
    // Long enough for the rest of Release and for Rest's own 0.2 s scale tween, which would
    // otherwise overwrite the size set next.
    Run(1.0f);
    body->SetLocalScale({2, 2, 2});  // the game takes over once the tween is through
    Run(0.5f);
    EXPECT_FLOAT_EQ(BodyScale(), 2);
}

TEST_F(AnimatorTest, GameTimeAnimatorStandsStillAtTimeScaleZeroUnscaledOneRuns) {
    SceneObject* menu = scene().CreateObject("PauseMenu");
    // The group alpha track writes the alpha of this element, so it has to be there before the
    // controller is set.
    menu->AddComponent<UiElement>();
    auto* menuAnimator = menu->AddComponent<Animator>();
    menuAnimator->useUnscaledTime = true;
    menuAnimator->SetController(std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Open",
                    .clip = {.duration = 0.2f,
                             .tracks = {AnimTrack::GroupAlpha("", 1).From(0.0f),
                                        AnimTrack::Scale("", 1).From(0.9f)}}}}}));
    // No frame has run yet: setting the controller already applies the From values, so the menu is
    // never seen at full alpha first.
    EXPECT_FLOAT_EQ(menu->GetComponent<UiElement>()->alpha, 0);  // the start is shown at once

    animator->SetBool("isPicked", true);
    // Longer than the 0.2 s of Picked, so the scale is exactly 1.2 when time stops.
    Run(0.3f);
    animator->SetBool("isPicked", false);
    // Set before the next frame, so Release is entered while game time stands still. The state
    // changes but its time stays at 0, which leaves the scale at 1.2 and the event uncalled, while
    // the menu finishes its clip on real time.
    Time::SetTimeScale(0);  // a pausing menu opens as the tile is let go
    Run(1.0f);
    EXPECT_EQ(animator->CurrentState(), "Release");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0);
    EXPECT_FLOAT_EQ(BodyScale(), 1.2f);
    EXPECT_EQ(listener->calls, 0);
    EXPECT_FLOAT_EQ(menu->GetComponent<UiElement>()->alpha, 1);
    EXPECT_FLOAT_EQ(menu->LocalScale().x, 1);

    Time::SetTimeScale(1);
    // Enough for the 0.2 s of Release with its event and the step into Rest.
    Run(0.5f);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(animator->CurrentState(), "Rest");
}

TEST_F(AnimatorTest, EnablingAgainReplaysTheDefaultStateFromItsStartValues) {
    SceneObject* screen = scene().CreateObject("ModalScreen");
    auto* image = screen->AddComponent<UiImage>();
    auto* a = screen->AddComponent<Animator>();
    a->SetController(std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Open",
                    .clip = {.duration = 0.2f, .tracks = {AnimTrack::Alpha("", 1).From(0.0f)}}}}}));
    Run(0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    // No frame runs between off and on, so the alpha of 0 comes from enabling itself.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    // Half of the clip. The easing isn't set here, so only the bounds are checked and not a value.
    Run(0.1f);
    EXPECT_GT(image->color.a, 0);
    EXPECT_LT(image->color.a, 1);
}

TEST_F(AnimatorTest, SnapOnEnableShowsTheFirstChosenStateWithoutTweenThenTweensLaterChanges) {
    SceneObject* sphere = scene().CreateObject("Sphere");
    auto* look = sphere->AddComponent<SpriteRenderer>();
    SceneObject* tick = scene().CreateObject("Tick", sphere);
    // Off from the start, so only the clip's track can be what turns it on.
    tick->SetActive(false);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    const Color gold{1, 0.8f, 0.2f, 1};
    auto* node = sphere->AddComponent<Animator>();
    // The three conditions cover every mix of the two flags and never overlap: locked wins
    // whatever completed says, and the unlocked cases are split by completed. The order of the
    // transitions therefore doesn't decide anything.
    node
        ->SetController(
            std::make_shared<AnimatorController>(
                AnimatorController{
                    .parameters = {{"locked"}, {"completed"}},
                    .states =
                        {
                            {.name = "Open",
                             .clip = {.duration = 0.3f,
                                      .tracks = {AnimTrack::Tint("", Color::White())}}},
                            {.name = "Locked",
                             .clip = {.duration = 0.3f, .tracks = {AnimTrack::Tint("", grey)}}},
                            {.name = "Completed",
                             .clip = {.duration = 0.3f,
                                      .tracks =
                                          {AnimTrack::Tint("", gold), AnimTrack::
                                                                          SetActive("Tick", true, 0.1f)}}},
                        },
                    .transitions =
                        {
                            {.from = AnimTransition::AnyState,
                             .to = "Locked",
                             .conditions = {{"locked", true}}},
                            {.from = AnimTransition::AnyState,
                             .to = "Completed",
                             .conditions = {{"locked", false}, {"completed", true}}},
                            {.from = AnimTransition::AnyState,
                             .to = "Open",
                             .conditions = {{"locked", false}, {"completed", false}}},
                        },
                    .snapOnEnable = true}));
    // Set before the first frame, so Locked is the first state chosen. A tween would be only 1/60
    // s into its 0.3 s after that frame; the exact grey proves the snap.
    node->SetBool("locked", true);
    engine.RunFrame(1.0f / 60, {});
    EXPECT_EQ(node->CurrentState(), "Locked");
    EXPECT_EQ(look->color, grey);

    // Both flags change before a frame runs. A frame between them would see neither set and go to
    // Open.
    node->SetBool("locked", false);
    node->SetBool("completed", true);
    engine.RunFrame(0.05f, {});
    EXPECT_EQ(node->CurrentState(), "Completed");
    EXPECT_NE(look->color, gold);  // later changes tween
    EXPECT_FALSE(tick->ActiveSelf());
    // Two steps of 0.05 s bring the clip to 0.15 s, past the tick's 0.1 s but short of the tint's
    // 0.3 s.
    Run(0.1f, 0.05f);
    EXPECT_TRUE(tick->ActiveSelf());  // the tick shows at 0.1 s into the clip
    Run(0.3f);
    EXPECT_EQ(look->color, gold);
}

TEST_F(AnimatorTest, EventThatDestroysItsObjectEndsThePlaySafely) {
    class SelfDestruct : public Component {
    public:
        SelfDestruct() { ExposeMethod("Vanish", &SelfDestruct::Vanish); }
        void Vanish() {
            // Counted first, because the component no longer exists once the next call has
            // destroyed its object.
            ++calls;
            // Destroys the object at once, along with the animator that is in the middle of
            // calling this method.
            Object().GetScene().DestroyImmediate(&Object());
        }
        int calls = 0;
    };
    SceneObject* o = scene().CreateObject("Spark");
    auto* s = o->AddComponent<SelfDestruct>();
    auto* a = o->AddComponent<Animator>();
    a->SetController(std::make_shared<AnimatorController>(AnimatorController{
        .states = {{.name = "Burst",
                    .clip = {.duration = 0.1f,
                             .events = {{.time = 0.05f, .method = "Vanish"},
                                        {.time = 0.06f, .method = "Vanish"}}}}}}));
    // Becomes false when the component is destroyed; the plain pointer would be left dangling and
    // can't be asked.
    Ref<SelfDestruct> alive = s;
    engine.RunFrame(1.0f, {});  // one frame passes both events
    EXPECT_FALSE(alive);
    // Another frame after the object is gone. Reaching the end without a crash is the check.
    engine.RunFrame(1.0f, {});
    SUCCEED();
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    testsupport::LogCapture log;
    // The same unknown name twice gives one line and the unknown state a second, hence two in all.
    animator->SetBool("isLnked", true);
    animator->SetBool("isLnked", false);
    animator->Play("Flying");
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.ContainsSubstring("'isLnked'"));
    EXPECT_TRUE(log.ContainsSubstring("'Flying'"));
    EXPECT_EQ(animator->CurrentState(), "Rest");
}

TEST_F(AnimatorTest, ControllerSetWhileATemplateIsBuiltFindsChildrenMadeAfterIt) {
    testsupport::LogCapture log;
    // Between BeginBuild and EndBuild an animator may get its controller before the children its
    // tracks name have been created.
    scene().BeginBuild();
    SceneObject* root = scene().CreateObject("MathObject");
    auto* a = root->AddComponent<Animator>();
    a->SetController(TileController());  // before its "Body" child exists
    SceneObject* late = scene().CreateObject("Body", root);
    scene().EndBuild();
    // This acts on the new animator, not the fixture's. Reaching 1.2 shows that the late child was
    // found, and the empty log that its absence was not reported meanwhile.
    a->SetBool("isPicked", true);
    Run(0.5f);
    EXPECT_FLOAT_EQ(late->LocalScale().x, 1.2f);
    EXPECT_TRUE(log.lines.empty());
}

TEST(EasingTest, CurvesRunFromZeroToOne) {
    // OutBack belongs here too: it overshoots only on the way and still has to end at exactly 1,
    // or a tween would finish off its target.
    for (const Ease e :
         {Ease::Linear, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack}) {
        EXPECT_NEAR(Easing::Apply(e, 0), 0, 1e-6f);
        EXPECT_NEAR(Easing::Apply(e, 1), 1, 1e-6f);
        EXPECT_NEAR(Easing::Apply(e, -3), 0, 1e-6f);  // clamped
        EXPECT_NEAR(Easing::Apply(e, 7), 1, 1e-6f);
    }
    // Halfway, 0.5 cubed is 0.125; the out curve mirrors it as 1 - 0.125 = 0.875, and the in-out
    // curve meets in the middle.
    EXPECT_FLOAT_EQ(Easing::Apply(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(Easing::Apply(Ease::OutCubic, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(Easing::Apply(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(Easing::Apply(Ease::OutBack, 0.7f), 1.0f);  // the overshoot that makes it pop
}
