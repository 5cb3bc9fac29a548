#pragma once
// The definition of an animation state machine, written as scene content and shared by every
// Animator that plays it (hold it in a std::shared_ptr<const AnimatorController>).
//
// Parameters are named booleans. Each state plays one clip; a clip tweens properties of the
// animator's object and of its named children, from their values when the state is entered
// (or from given start values) to the clip's targets, and calls methods at points of the clip.
// Transitions are checked every frame, in list order: first those from any state (never into
// the state that is playing), then those from the current state; the first whose conditions all
// hold is taken. Example, a tile that lifts while picked and settles when let go:
//
//   AnimatorController{
//       .parameters = {{"isLinked"}, {"isPicked"}},
//       .states = {
//           {.name = "Rest", .clip = {.duration = 0.2f, .tracks = {AnimTrack::Scale("Body", 1)}}},
//           {.name = "Picked", .clip = {.duration = 0.15f, .ease = Ease::OutBack,
//                                       .tracks = {AnimTrack::Scale("Body", 1.1f)}}},
//           {.name = "Release", .clip = {.duration = 0.2f,
//                                        .tracks = {AnimTrack::Scale("Body", 1)},
//                                        .events = {{.method = "OnEndRelease"}}}},
//       },
//       .defaultState = "Rest",
//       .transitions = {
//           {.from = AnimTransition::AnyState, .to = "Picked", .conditions = {{"isPicked", true}}},
//           {.from = "Picked", .to = "Release", .conditions = {{"isPicked", false}}},
//           {.from = "Release", .to = "Rest", .afterClip = true},
//       }};

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Easing.h"

namespace platform {

/// What a track tweens on its target object.
enum class AnimProperty {
    Scale,       // local scale (x, y, z)
    Offset,      // local position minus the target's rest position (taken when first animated)
    Color,       // colour of every SpriteRenderer, TextMesh, UiImage and UiLabel on the target
    Alpha,       // only the alpha of those colours
    GroupAlpha,  // UiElement::alpha: fades a widget with its whole subtree
    Active,      // sets the active flag once, at `delay` seconds into the clip (no tween)
};

/// One property of one object tweened over part of a clip.
struct AnimTrack {
    /// The animator's own object when empty, else a path of child names ("Body", "Card/Title").
    std::string target{};
    AnimProperty property = AnimProperty::Scale;
    /// Target value: Scale and Offset use x, y, z; Color r, g, b, a; Alpha, GroupAlpha and
    /// Active x (Active: non-zero is active).
    glm::vec4 to{1, 1, 1, 1};
    /// Start value; when empty the tween starts from the value found on entering the state.
    /// A given start value is written at once on entering.
    std::optional<glm::vec4> from{};
    float delay = 0;             // seconds after entering the state
    float duration = -1;         // seconds; negative: until the clip's end
    std::optional<Ease> ease{};  // the clip's easing when empty

    static AnimTrack Scale(std::string target, float uniform);  // x and y; z stays 1
    static AnimTrack Scale(std::string target, glm::vec3 to);
    static AnimTrack Offset(std::string target, glm::vec3 to);
    static AnimTrack Tint(std::string target, Color to);
    static AnimTrack Alpha(std::string target, float to);
    static AnimTrack GroupAlpha(std::string target, float to);
    static AnimTrack SetActive(std::string target, bool active, float at = 0);

    /// Copies with a start value: From(0.9f) for a uniform scale or an alpha.
    AnimTrack From(float value) const;
    AnimTrack From(glm::vec3 value) const;
    AnimTrack From(Color value) const;
    /// Copies running from `delaySeconds` for `durationSeconds`.
    AnimTrack Over(float delaySeconds, float durationSeconds) const;
};

/// Calls `method` (exposed with Component::ExposeMethod) on every component of the animator's
/// object that has it, once per play of the clip, when the clip reaches `time`.
struct AnimEvent {
    float time = -1;  // seconds into the clip; negative (or beyond the end): at the clip's end
    std::string method{};
};

struct AnimClip {
    float duration = 0.25f;  // seconds; "finished" for transitions with afterClip
    Ease ease = Ease::OutCubic;
    std::vector<AnimTrack> tracks{};
    std::vector<AnimEvent> events{};  // fired in list order when one frame passes several
};

struct AnimState {
    std::string name{};
    AnimClip clip{};
};

struct AnimCondition {
    std::string parameter{};
    bool value = true;
};

struct AnimTransition {
    static constexpr const char* AnyState = "*";

    std::string from{};  // a state's name, or AnyState
    std::string to{};
    std::vector<AnimCondition> conditions{};  // all must hold; none: always
    /// Only once the current clip has finished (its duration has passed).
    bool afterClip = false;
};

struct AnimParameter {
    std::string name{};
    bool value = false;  // the value a new animator starts with
};

struct AnimatorController {
    std::vector<AnimParameter> parameters{};
    std::vector<AnimState> states{};
    /// Entered whenever the animator is enabled; the first state when empty or unknown.
    std::string defaultState{};
    std::vector<AnimTransition> transitions{};
    /// Shows the state chosen in the first frame after enabling at its clip's end at once
    /// (its events fire), so a scene opens showing each object's state without tweens.
    bool snapOnEnable = false;

    /// The state named `name`, or null.
    const AnimState* FindState(std::string_view name) const;
};

}  // namespace platform
