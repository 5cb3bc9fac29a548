// The animation controller. Sections, in order (each opens with a "// ----" line):
//   Clip timing     how long tracks, events and a whole play last
//   Parameters      the controller, the named flags, playing a state by name
//   Frames          enabling, the per-frame update, snapping to the end of a clip
//   Transitions     conditions, entering a state, advancing a play, animation events
//   Tracks          finding a track's target object and writing its values
#include "platform/anim/Animator.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

namespace platform {

// ---- Clip timing

namespace {

// CurrentState returns a reference, so the empty name needs an object that outlives the call.
const std::string NoState;

// Alpha lands in w. Alpha-only tracks keep their value in x instead, which is why Bind moves it.
glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

Color ToColor(glm::vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

float TrackLength(const AnimClip& clip, const AnimTrack& track) {
    // A negative duration means "until the clip ends": in a 2 s clip a delay of 0.5 leaves 1.5 s,
    // and a delay of 3 leaves 0, which Advance treats as a jump to the target.
    return track.duration >= 0 ? track.duration : std::max(0.0f, clip.duration - track.delay);
}

float EventTime(const AnimClip& clip, const AnimEvent& event) {
    // A time outside the clip means its end: in a 1 s clip both -1 and 1.5 become 1.
    return (event.time < 0 || event.time > clip.duration) ? clip.duration : event.time;
}

// How long a play must run until every track and event is through.
float PlayLength(const AnimClip& clip) {
    // Can exceed the clip's duration: a 1 s clip with a track delayed 0.8 s and lasting 0.5 s
    // needs 1.3 s.
    float length = std::max(0.0f, clip.duration);
    for (const AnimTrack& t : clip.tracks) {
        length = std::max(length, t.delay + TrackLength(clip, t));
    }
    return length;
}

}  // namespace

// ---- Parameters

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The current state and the track plays point into the controller that was just let go, so
    // they must not outlive it.
    current_ = nullptr;
    tracks_.clear();
    eventFired_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimParameter& p : controller_->parameters) {
        // A value set before the controller arrived wins over the declared default.
        const bool known = std::any_of(parameters_.begin(), parameters_.end(),
                                       [&](const AnimParameter& q) { return q.name == p.name; });
        if (!known) {
            parameters_.push_back(p);
            ++parameterChanges_;
        }
    }
    // Inside a scene or template build the children may not exist yet: OnEnable follows
    // when the build ends.
    if (IsActiveAndEnabled() && !Object().GetScene().IsBuilding()) {
        OnEnable();
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    // Counted even when the value stays the same. That only costs one more reading of the
    // transitions, while a missed change would leave TryTransition trusting an outdated "none
    // holds".
    ++parameterChanges_;
    for (AnimParameter& p : parameters_) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    // Without a controller there is nothing to check the name against; the value is stored quietly
    // and SetController keeps it.
    if (controller_) {
        WarnOnce("Animator on '" + Object().Name() + "': no parameter named '" + std::string(name) +
                 "'");
    }
    parameters_.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
    for (const AnimParameter& p : parameters_) {
        if (p.name == name) {
            return p.value;
        }
    }
    return false;
}

const std::string& Animator::CurrentState() const {
    return current_ ? current_->name : NoState;
}

bool Animator::ClipFinished() const {
    // Measured against the clip's own duration, not PlayLength, so a track that runs past the clip
    // may still be moving when this turns true.
    return current_ != nullptr && stateTime_ >= current_->clip.duration;
}

void Animator::Play(std::string_view state) {
    if (!controller_) {
        return;
    }
    const AnimState* s = controller_->FindState(state);
    if (s == nullptr) {
        WarnOnce("Animator on '" + Object().Name() + "': no state named '" + std::string(state) +
                 "'");
        return;
    }
    Enter(s);
}

// ---- Frames

void Animator::OnEnable() {
    if (!controller_ || controller_->states.empty()) {
        return;
    }
    // An unknown default name is logged, an empty one is not; both fall back to the first state.
    // The list was checked above, so front() is valid.
    const AnimState* s = controller_->FindState(controller_->defaultState);
    if (s == nullptr) {
        if (!controller_->defaultState.empty()) {
            WarnOnce("Animator on '" + Object().Name() + "': no default state named '" +
                     controller_->defaultState + "', using the first state");
        }
        s = &controller_->states.front();
    }
    Enter(s);
    // Only noted here and carried out by the next Update, after its transition check, so
    // parameters set in between can still choose the state that gets snapped.
    snapPending_ = controller_->snapOnEnable;
}

void Animator::Update() {
    if (current_ == nullptr) {
        return;
    }
    // Runs before the clip advances, so a state entered here already receives this frame's time. A
    // non-null current_ implies a controller, which TryTransition dereferences without a check.
    TryTransition();
    if (snapPending_) {
        snapPending_ = false;
        Snap();
        return;
    }
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // When Advance returns false, the second check is skipped and transitions wait for the next
    // Update.
    if (Advance(dt) && ClipFinished()) {
        TryTransition();
    }
}

void Animator::Snap() {
    // A chain of clips that end in further transitions is followed a few links deep; a loop
    // in the content must not hang the frame.
    for (int link = 0; link < 8; ++link) {
        // Passes the whole remaining play in one step, so tracks write their targets and due
        // events fire just as in a long frame.
        if (!Advance(std::max(0.0f, PlayLength(current_->clip) - stateTime_))) {
            return;
        }
        if (!TryTransition()) {
            return;
        }
    }
}

// ---- Transitions

bool Animator::ConditionsHold(const AnimTransition& transition) const {
    // An empty condition list holds, and a parameter that was never set reads as false, so a
    // condition asking for false holds for it.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [&](const AnimCondition& c) { return GetBool(c.parameter) == c.value; });
}

bool Animator::TryTransition() {
    const TransitionInputs inputs{controller_.get(), current_, parameterChanges_, ClipFinished()};
    // Whatever a transition's outcome depends on must be part of these inputs; anything left out
    // could change without the list being read again.
    if (noTransitionFor_ == inputs) {
        return false;
    }
    const std::string_view here = CurrentState();
    for (const AnimTransition& t : controller_->transitions) {
        // Any-state transitions come before those of the current state, and the first match in
        // list order wins. Without the test against the current name, a condition that stays true
        // would restart the same state on each check.
        if (t.from == AnimTransition::AnyState && t.to != here && ConditionsHold(t)) {
            Play(t.to);
            return true;
        }
    }
    for (const AnimTransition& t : controller_->transitions) {
        // No such test here: a state may lead to itself, which plays it again from the start.
        if (t.from == here && ConditionsHold(t) && (!t.afterClip || ClipFinished())) {
            Play(t.to);
            return true;
        }
    }
    noTransitionFor_ = inputs;
    return false;
}

void Animator::Enter(const AnimState* state) {
    current_ = state;
    stateTime_ = 0;
    // Lets an Advance further up the call stack notice that an event method started another play,
    // even of the same state.
    ++playId_;
    tracks_.clear();
    eventFired_.assign(state->clip.events.size(), false);
    for (const AnimTrack& track : state->clip.tracks) {
        // Tracks are bound one by one, with earlier "from" values already written. If the first of
        // two alpha tracks on one target starts from 0, the second finds 0 as its start value. The
        // pointer to the track stays valid because controller_ shares ownership of the content.
        TrackPlay play{&track, Bind(track), false};
        if (track.from && track.property != AnimProperty::Active) {
            // Written on entry, not when the delay is over, so the property already rests at its
            // "from" value while the track waits.
            for (Channel& c : play.channels) {
                c.start = *track.from;
                Write(c, track.property, c.start);
            }
        }
        tracks_.push_back(std::move(play));
    }
}

bool Animator::Advance(float dt) {
    const std::uint64_t play = playId_;
    const AnimClip& clip = current_->clip;
    stateTime_ += std::max(0.0f, dt);
    for (TrackPlay& tp : tracks_) {
        if (tp.done || stateTime_ < tp.track->delay) {
            continue;
        }
        const AnimTrack& track = *tp.track;
        if (track.property == AnimProperty::Active) {
            // Active has nothing to interpolate: it is written once, when the delay has passed.
            for (const Channel& c : tp.channels) {
                Write(c, track.property, track.to);
            }
            tp.done = true;
            continue;
        }
        const float length = TrackLength(clip, track);
        // The zero-length case avoids a division by zero and jumps to the target. Otherwise, with
        // a delay of 0.5 and a length of 1, a state time of 0.75 gives t = 0.25.
        const float t = length <= 0 ? 1.0f : std::min(1.0f, (stateTime_ - track.delay) / length);
        const float e = Easing::Apply(track.ease.value_or(clip.ease), t);
        for (const Channel& c : tp.channels) {
            // The end writes the target itself: blending would leave rounding behind.
            Write(c, track.property, t >= 1.0f ? track.to : c.start + (track.to - c.start) * e);
        }
        tp.done = t >= 1.0f;
    }
    if (!IsActiveAndEnabled()) {
        return false;  // a track switched the animator's own object off
    }
    // Tracks are written first, so event methods see this frame's values. Events due in the same
    // frame fire in list order, not by their times.
    for (size_t i = 0; i < clip.events.size(); ++i) {
        if (eventFired_[i] || stateTime_ < EventTime(clip, clip.events[i])) {
            continue;
        }
        // Marked before the call: the method may enter another state, which refills these flags,
        // and a later write would mark an event of the new play.
        eventFired_[i] = true;
        FireEvent(clip.events[i]);
        // The called method may have changed the state, or destroyed or switched off this
        // animator: the rest of this play's events are then no longer due.
        if (!IsActiveAndEnabled() || playId_ != play) {
            return false;
        }
    }
    return true;
}

void Animator::FireEvent(const AnimEvent& event) {
    bool called = false;
    for (Component* c : Object().Components()) {
        // Goes on after the first match, so several components can answer one event. An earlier
        // call may have destroyed a later component, hence the IsAlive test.
        if (c->IsAlive() && c->CallMethod(event.method)) {
            called = true;
        }
    }
    if (!called) {
        WarnOnce("Animation event '" + event.method + "': no component of '" + Object().Name() +
                 "' has that method");
    }
}

// ---- Tracks

SceneObject* Animator::ResolveTarget(const std::string& path) {
    // An empty path means the animator's own object. For "Body/Arm" the first pass looks up "Body"
    // (0 to 4) and moves begin to 5, the second looks up "Arm" (5 to 8) and moves begin to 9,
    // which ends the loop.
    SceneObject* o = &Object();
    size_t begin = 0;
    while (o != nullptr && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        o = o->FindChild(std::string_view(path).substr(begin, end - begin));
        begin = end + 1;
    }
    if (o == nullptr) {
        WarnOnce("Animator on '" + Object().Name() + "': no child '" + path + "'");
    }
    return o;
}

glm::vec3 Animator::RestPositionOf(SceneObject& object) {
    // The first position seen stays the base. Taking it anew on each bind would add up offsets:
    // with a rest of x = 2 and an interrupted tween at x = 3, Bind must get a start offset of 1,
    // not 0.
    for (const RestPosition& r : restPositions_) {
        if (r.object == &object) {
            return r.position;
        }
    }
    // Entries whose object is gone are dropped only when a new one is added, which keeps the list
    // from growing with destroyed targets.
    std::erase_if(restPositions_, [](const RestPosition& r) { return !r.object; });
    restPositions_.push_back({&object, object.LocalPosition()});
    return object.LocalPosition();
}

std::vector<Animator::Channel> Animator::Bind(const AnimTrack& track) {
    std::vector<Channel> channels;
    SceneObject* o = ResolveTarget(track.target);
    if (o == nullptr) {
        // Without channels the track still runs its time but writes nothing.
        return channels;
    }
    switch (track.property) {
        case AnimProperty::Scale:
            channels.push_back({Sink::Scale, o, nullptr, {o->LocalScale(), 0}});
            break;
        case AnimProperty::Offset:
            // RestPositionOf also creates the entry that Write looks up later; without it the
            // offset would not be applied.
            channels.push_back(
                {Sink::Offset, o, nullptr, {o->LocalPosition() - RestPositionOf(*o), 0}});
            break;
        case AnimProperty::Color:
        case AnimProperty::Alpha:
            // One colour track drives all matching components of the object, each from its own
            // start colour.
            for (Component* c : o->Components()) {
                if (auto* s = c->As<SpriteRenderer>()) {
                    channels.push_back({Sink::Sprite, o, c, ToVec(s->color)});
                } else if (auto* t = c->As<TextMesh>()) {
                    channels.push_back({Sink::Text, o, c, ToVec(t->color)});
                } else if (auto* i = c->As<UiImage>()) {
                    channels.push_back({Sink::Image, o, c, ToVec(i->color)});
                } else if (auto* l = c->As<UiLabel>()) {
                    channels.push_back({Sink::Label, o, c, ToVec(l->color)});
                }
            }
            if (track.property == AnimProperty::Alpha) {
                for (Channel& ch : channels) {
                    // Alpha tracks carry their target in x, so the start must be there too for
                    // Advance to blend the two.
                    ch.start = {ch.start.w, 0, 0, 0};
                }
            }
            break;
        case AnimProperty::GroupAlpha:
            if (UiElement* e = o->GetComponent<UiElement>()) {
                channels.push_back({Sink::Group, o, e, {e->alpha, 0, 0, 0}});
            }
            break;
        case AnimProperty::Active:
            channels.push_back({Sink::Active, o, nullptr, {}});
            break;
    }
    return channels;
}

void Animator::Write(const Channel& channel, AnimProperty property, glm::vec4 value) const {
    // The target may have been destroyed since Bind; its channel then does nothing. The same goes
    // for the component below.
    SceneObject* o = channel.object.Get();
    if (o == nullptr) {
        return;
    }
    Component* c = channel.component.Get();
    const bool alphaOnly = property == AnimProperty::Alpha;
    auto blend = [&](Color& color) {
        // Leaves red, green and blue alone, so an alpha track doesn't overwrite a colour set
        // elsewhere.
        if (alphaOnly) {
            color.a = value.x;
        } else {
            color = ToColor(value);
        }
    };
    switch (channel.sink) {
        case Sink::Scale:
            o->SetLocalScale(glm::vec3(value));
            break;
        case Sink::Offset:
            // The rest position is taken before any offset is written, so it stays the base.
            for (const RestPosition& r : restPositions_) {
                if (r.object == o) {
                    o->SetLocalPosition(r.position + glm::vec3(value));
                }
            }
            break;
        case Sink::Sprite:
            // The static_casts here and below rely on Bind having paired each sink with the
            // component type it found.
            if (c) {
                blend(static_cast<SpriteRenderer*>(c)->color);
            }
            break;
        case Sink::Text:
            if (c) {
                blend(static_cast<TextMesh*>(c)->color);
            }
            break;
        case Sink::Image:
            if (c) {
                blend(static_cast<UiImage*>(c)->color);
            }
            break;
        case Sink::Label:
            if (c) {
                blend(static_cast<UiLabel*>(c)->color);
            }
            break;
        case Sink::Group:
            if (c) {
                static_cast<UiElement*>(c)->alpha = value.x;
            }
            break;
        case Sink::Active:
            o->SetActive(value.x != 0);
            break;
    }
}

void Animator::WarnOnce(const std::string& message) {
    // Compared by full text, so different names are each reported once for this animator, while a
    // fault met every frame doesn't flood the log.
    if (std::find(warned_.begin(), warned_.end(), message) == warned_.end()) {
        warned_.push_back(message);
        LogWarning(message);
    }
}

}  // namespace platform
