/*
 * Draws the widget tree and routes the pointer to it. Drawing and hit testing share one
 * depth-first walk that hands rect, scale, alpha and the disabled flag down from parent to child,
 * so the order of painting and the order of hits agree. Pointer calls form a sequence: PointerDown
 * picks a control and keeps it in `pressed_`, PointerDrag keeps addressing that control wherever
 * the pointer goes, and PointerUp lets go of it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Utf8.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"

namespace platform {

namespace {

// What a widget inherits from its widget ancestors while the tree is walked.
struct Inherited {
    UiRect parentRect;
    glm::vec2 scale{1, 1};
    float alpha = 1;
    bool disabled = false;
};

// `state` is taken by value, so what an object changes reaches its own subtree but not its
// siblings. A dead or inactive object ends the walk for everything below it.
template <class Fn>
void WalkObject(SceneObject* object, Inherited state, Fn& fn) {
    if (!object->IsAlive() || !object->ActiveSelf()) {
        return;
    }
    if (const UiElement* element = object->GetComponent<UiElement>()) {
        // Laid out with the ancestors' scale before `state` takes on this element's own. LayoutIn
        // already applies the own scale, so updating first would count it twice.
        const UiRect rect = element->LayoutIn(state.parentRect, state.scale);
        state.parentRect = rect;
        state.scale = element->ChildScale(state.scale);
        state.alpha *= element->alpha;
        // The flag is only ever raised, so a control that is switched on still looks disabled
        // inside one that is switched off.
        object->ForEachComponent<UiControl>([&](const UiControl& control) {
            if (!control.Enabled()) {
                state.disabled = true;
            }
        });
        fn(*object, rect, state);
    }
    // Objects without a UiElement pass `state` on unchanged, which makes their children lay out
    // against the nearest widget above.
    for (int i = 0; i < object->ChildCount(); ++i) {
        WalkObject(object->Child(i), state, fn);
    }
}

// Visits every active object with a UiElement in draw order, with its screen rect.
template <class Fn>
void Walk(const Scene& scene, Fn&& fn) {
    const Inherited top{UiElement::ScreenBounds()};
    for (SceneObject* root : scene.Roots()) {
        WalkObject(root, top, fn);
    }
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The rect in which a control counts as hit: a slider's knob may stick out of its track.
UiRect ControlHitRect(const UiControl& control, const UiRect& rect, glm::vec2 scale) {
    const auto* slider = control.As<UiSlider>();
    if (slider == nullptr || slider->knobSize <= 0) {
        return rect;
    }
    // Half the knob in pixels. A 30 point knob at density 2 and scale 1 gives 30: a track from y
    // 90 to 110 is hit from 70 to 130, and 30 pixels past either end, where the knob's centre can
    // still sit.
    const glm::vec2 half = 0.5f * slider->knobSize * Screen::Density() * scale;
    UiRect r = rect;
    r.min.x -= half.x;
    r.max.x += half.x;
    const float cy = rect.Center().y;
    r.min.y = std::min(r.min.y, cy - half.y);
    r.max.y = std::max(r.max.y, cy + half.y);
    return r;
}

// The scale that a control's own object passes on: what its knob is sized with.
glm::vec2 ScaleOf(const SceneObject& object) {
    glm::vec2 scale{1, 1};
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (o->GetComponent<UiElement>() != nullptr) {
            const glm::vec3 s = o->LocalScale();
            scale *= glm::vec2(s.x, s.y);
        }
    }
    return scale;
}

UiRect RectOf(const SceneObject& object) {
    const UiElement* element = object.GetComponent<UiElement>();
    return element ? element->ScreenRect() : UiRect{};
}

// Pushes track, fill and knob in that order, since later items lie on top. At value 0 the fill is
// left out, but the knob is still drawn at the left edge.
void AddSlider(const UiSlider& slider, const UiRect& rect, const Inherited& state, Color tint,
               std::vector<UiDrawItem>& out) {
    const float t = slider.NormalizedValue();
    out.push_back({.kind = UiDrawItem::Kind::Image,
                   .rect = rect,
                   .sprite = slider.trackSprite,
                   .color = Multiply(slider.trackColor, tint),
                   .disabled = state.disabled});
    const float fillEnd = rect.min.x + t * rect.Width();
    if (fillEnd > rect.min.x) {
        out.push_back({.kind = UiDrawItem::Kind::Image,
                       .rect = {rect.min, {fillEnd, rect.max.y}},
                       .sprite = slider.fillSprite,
                       .color = Multiply(slider.fillColor, tint),
                       .disabled = state.disabled});
    }
    if (slider.knobSize > 0) {
        const glm::vec2 half = 0.5f * slider.knobSize * Screen::Density() * state.scale;
        const glm::vec2 c{fillEnd, rect.Center().y};
        Color knobTint = tint;
        if (slider.IsPressed()) {
            knobTint = Multiply(knobTint, UiSystem::PressedTint);
        }
        out.push_back({.kind = UiDrawItem::Kind::Image,
                       .rect = {c - half, c + half},
                       .sprite = slider.knobSprite,
                       .color = Multiply(slider.knobColor, knobTint),
                       .disabled = state.disabled});
    }
}

}  // namespace

void UiSystem::BuildDrawList(const Scene& scene, std::vector<UiDrawItem>& out) {
    out.clear();
    Walk(scene, [&](SceneObject& object, const UiRect& rect, const Inherited& state) {
        Color tint{1, 1, 1, state.alpha};
        if (state.disabled) {
            tint = Multiply(tint, DisabledTint);
        }
        // Gathered before anything is drawn, because the face image may come before the control
        // among the object's components.
        bool pressed = false;
        object.ForEachComponent<UiControl>(
            [&](const UiControl& control) { pressed = pressed || control.IsPressed(); });
        object.ForEachComponent<Component>([&](const Component& c) {
            const Component* component = &c;
            // A component that is switched off is not drawn, except a control: a disabled slider
            // stays visible in its disabled look.
            if (!component->Enabled() && component->As<UiControl>() == nullptr) {
                return;
            }
            if (const auto* image = component->As<UiImage>()) {
                // Only images on the control's own object darken; labels keep the plain tint, and
                // a slider darkens its knob in AddSlider.
                const Color own = pressed ? Multiply(tint, PressedTint) : tint;
                out.push_back({.kind = UiDrawItem::Kind::Image,
                               .rect = rect,
                               .sprite = image->sprite,
                               .color = Multiply(image->color, own),
                               .disabled = state.disabled});
            } else if (const auto* label = component->As<UiLabel>()) {
                if (!label->text.empty()) {
                    out.push_back(
                        {.kind = UiDrawItem::Kind::Text,
                         .rect = rect,
                         .text = label->realMinus ? WithRealMinus(label->text) : label->text,
                         .color = Multiply(label->color, tint),
                         .fontSize = label->fontSize * Screen::Density() * state.scale.y,
                         .alignment = label->alignment,
                         .disabled = state.disabled});
                }
            } else if (const auto* slider = component->As<UiSlider>()) {
                AddSlider(*slider, rect, state, tint, out);
            }
        });
    });
    // Invisible items cost the renderer work and change nothing.
    std::erase_if(out, [](const UiDrawItem& item) { return item.color.a <= 0; });
}

SceneObject* UiSystem::HitTest(const Scene& scene, glm::vec2 screen) {
    SceneObject* topmost = nullptr;
    // Later in draw order is on top, so the last hit wins.
    Walk(scene, [&](SceneObject& object, const UiRect& rect, const Inherited& state) {
        bool hit = false;
        object.ForEachComponent<UiImage>([&](const UiImage& image) {
            hit = hit || (image.Enabled() && image.raycastTarget && rect.Contains(screen));
        });
        // Enabled() is not asked here, so a control that is switched off still counts as hit and
        // covers what lies beneath it.
        object.ForEachComponent<UiControl>([&](const UiControl& control) {
            hit = hit || ControlHitRect(control, rect, state.scale).Contains(screen);
        });
        if (hit) {
            topmost = &object;
        }
    });
    return topmost;
}

// Returns whether the UI took the press, which is also true when a plain image or a control that
// can't act was hit; `pressed_` then stays null and the later drag and release do nothing.
bool UiSystem::PointerDown(Scene& scene, glm::vec2 screen) {
    // A press that never saw its release (the pointer left the window) must not look held.
    if (UiControl* previous = pressed_.Get()) {
        previous->held_ = false;
        previous->over_ = false;
    }
    pressed_ = nullptr;
    SceneObject* hit = HitTest(scene, screen);
    if (hit == nullptr) {
        return false;
    }
    // The topmost hit may be an image on a child of the control, such as an icon on a button, so
    // the control is looked for up the hierarchy.
    UiControl* control = hit->GetComponentInParent<UiControl>();
    if (control != nullptr && control->Interactable()) {
        pressed_ = control;
        // The flags are set before OnPress because that call can run handlers, as a slider's does,
        // and these may destroy the control. Nothing touches it afterwards.
        control->held_ = true;
        control->over_ = true;
        control->OnPress(screen, RectOf(control->Object()));
    }
    return true;
}

void UiSystem::PointerDrag(Scene&, glm::vec2 screen) {
    UiControl* control = pressed_.Get();
    if (control == nullptr) {
        return;
    }
    // Laid out anew for each event, so a widget that moves during the press is tested where it is
    // now. The hit area with the knob's margin decides `over_`, while OnDragTo gets the plain
    // rect, so a slider's value follows its track.
    const UiRect rect = RectOf(control->Object());
    control->over_ = ControlHitRect(*control, rect, ScaleOf(control->Object())).Contains(screen);
    control->OnDragTo(screen, rect);
}

void UiSystem::PointerUp(Scene&, glm::vec2 screen) {
    UiControl* control = pressed_.Get();
    // Cleared before any handler can run, so a scene change or a new press started by a click
    // doesn't find the old one.
    pressed_ = nullptr;
    if (control == nullptr) {
        return;
    }
    const UiRect rect = RectOf(control->Object());
    // An object deactivated during the press counts as released outside, so its button does not
    // click.
    const bool inside = control->Object().ActiveInHierarchy() &&
                        ControlHitRect(*control, rect, ScaleOf(control->Object())).Contains(screen);
    control->held_ = false;
    control->over_ = false;
    // Comes last, with the flags already reset, because a click handler may destroy the control.
    control->OnRelease(inside);
}

}  // namespace platform
