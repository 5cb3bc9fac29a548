#pragma once
// The animation controller: named boolean parameters drive a state machine whose states play
// tween clips on the object and its named children (see AnimatorController.h for the content).
//
// Every frame (Update), in this order: the transitions are checked and at most one is taken;
// the clip advances by the frame's game time (Time::DeltaTime, so it stands still at time
// scale 0) or, with `useUnscaledTime`, by real time; tracks write their values; events whose
// time has come fire, each exactly once per play of the clip, also when one long frame passes
// several; if the clip has now finished, the transitions are checked once more.
//
// A tween starts from the values found when its state is entered, so an interrupted tween goes
// on smoothly from where it was. A track writes only while it runs; once it has written its
// target it leaves the property alone (game code may set it afterwards). Enabling the animator
// (its object activated) enters the default state anew.
//
// SetBool only records the value: transitions follow in the animator's next Update (in the same
// frame when set from a pointer handler, which runs before Update).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class SceneObject;

class Animator final : public Component {
public:
    /// Plays on real time: menus animate while the game is paused.
    bool useUnscaledTime = false;

    /// Shares the definition; parameters it declares and the animator lacks get its defaults
    /// (values already set stay). On an enabled animator the default state is entered at once.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    /// Records a parameter. A name the controller does not declare is stored as well and
    /// logged once as a warning (it is likely a typo).
    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set nor declared.
    bool GetBool(std::string_view name) const;

    /// Name of the state playing now; empty before the first one.
    const std::string& CurrentState() const;
    /// Seconds since the current state was entered.
    float StateTime() const { return stateTime_; }
    /// True once the current clip's duration has passed.
    bool ClipFinished() const;
    /// Enters the named state now (restarting it if it is the current one). Unknown names are
    /// logged and ignored.
    void Play(std::string_view state);

    void OnEnable() override;
    void Update() override;

private:
    enum class Sink { Scale, Offset, Sprite, Text, Image, Label, Group, Active };
    struct Channel {
        Sink sink;
        Ref<SceneObject> object;
        Ref<Component> component;  // the colour or group component, if the sink has one
        glm::vec4 start{0};
    };
    struct TrackPlay {
        const AnimTrack* track = nullptr;
        std::vector<Channel> channels;
        bool done = false;
    };
    struct RestPosition {
        Ref<SceneObject> object;
        glm::vec3 position{0};
    };

    void Enter(const AnimState* state);
    bool TryTransition();
    bool ConditionsHold(const AnimTransition& transition) const;
    /// Moves the clip on by `dt`; false when an event left this play (another state, or the
    /// animator gone or disabled).
    bool Advance(float dt);
    void Snap();
    SceneObject* ResolveTarget(const std::string& path);
    std::vector<Channel> Bind(const AnimTrack& track);
    glm::vec3 RestPositionOf(SceneObject& object);
    void Write(const Channel& channel, AnimProperty property, glm::vec4 value) const;
    void FireEvent(const AnimEvent& event);
    void WarnOnce(const std::string& message);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimParameter> parameters_;
    const AnimState* current_ = nullptr;
    float stateTime_ = 0;
    std::uint64_t playId_ = 0;  // grows with every Enter: tells a play from the next
    std::vector<TrackPlay> tracks_;
    std::vector<bool> eventFired_;
    std::vector<RestPosition> restPositions_;
    std::vector<std::string> warned_;
    bool snapPending_ = false;
    // What a transition depends on: the state, the parameters (a count of their changes) and
    // whether the clip has finished. While these stay as they were when no transition held,
    // none holds, and the transitions are not read again every frame.
    struct TransitionInputs {
        const AnimatorController* controller;
        const AnimState* state;
        std::uint64_t parameters;
        bool clipFinished;
        bool operator==(const TransitionInputs&) const = default;
    };
    std::uint64_t parameterChanges_ = 0;
    std::optional<TransitionInputs> noTransitionFor_;
};

}  // namespace platform
