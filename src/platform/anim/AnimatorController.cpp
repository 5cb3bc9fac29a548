/*
 * Builds the track descriptions that the Animator plays and looks up states by name. The factories
 * pack each kind of target value into one four-component vector, whose layout must match what
 * Animator's Bind and Write expect. From and Over return changed copies, so calls can be chained
 * on a factory's result without touching the original.
 */
#include "platform/anim/AnimatorController.h"

namespace platform {

AnimTrack AnimTrack::Scale(std::string target, float uniform) {
    // Depth keeps a scale of 1, so 2 becomes (2, 2, 1).
    return Scale(std::move(target), glm::vec3(uniform, uniform, 1));
}

AnimTrack AnimTrack::Scale(std::string target, glm::vec3 to) {
    return {.target = std::move(target), .property = AnimProperty::Scale, .to = {to, 0}};
}

AnimTrack AnimTrack::Offset(std::string target, glm::vec3 to) {
    return {.target = std::move(target), .property = AnimProperty::Offset, .to = {to, 0}};
}

AnimTrack AnimTrack::Tint(std::string target, Color to) {
    return {.target = std::move(target),
            .property = AnimProperty::Color,
            .to = {to.r, to.g, to.b, to.a}};
}

AnimTrack AnimTrack::Alpha(std::string target, float to) {
    return {.target = std::move(target), .property = AnimProperty::Alpha, .to = {to, 0, 0, 0}};
}

AnimTrack AnimTrack::GroupAlpha(std::string target, float to) {
    return {.target = std::move(target), .property = AnimProperty::GroupAlpha, .to = {to, 0, 0, 0}};
}

AnimTrack AnimTrack::SetActive(std::string target, bool active, float at) {
    return {.target = std::move(target),
            .property = AnimProperty::Active,
            .to = {active ? 1.0f : 0.0f, 0, 0, 0},
            .delay = at,
            .duration = 0};
}

AnimTrack AnimTrack::From(float value) const {
    AnimTrack t = *this;
    t.from =
        property == AnimProperty::Scale ? glm::vec4(value, value, 1, 0) : glm::vec4(value, 0, 0, 0);
    return t;
}

AnimTrack AnimTrack::From(glm::vec3 value) const {
    AnimTrack t = *this;
    t.from = glm::vec4(value, 0);
    return t;
}

AnimTrack AnimTrack::From(Color value) const {
    AnimTrack t = *this;
    t.from = glm::vec4(value.r, value.g, value.b, value.a);
    return t;
}

AnimTrack AnimTrack::Over(float delaySeconds, float durationSeconds) const {
    AnimTrack t = *this;
    t.delay = delaySeconds;
    // A negative duration runs the track to the clip's end: Over(0.5, -1) in a 2 s clip lasts 1.5
    // s.
    t.duration = durationSeconds;
    return t;
}

const AnimState* AnimatorController::FindState(std::string_view name) const {
    // The first of several equal names wins. The pointer refers into `states`, so it holds only
    // while that list is unchanged; an unknown name gives null, which callers must check.
    for (const AnimState& s : states) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace platform
