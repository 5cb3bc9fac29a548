#pragma once
// The place of a screen-space widget: anchored to its parent widget's rect (or the screen) and
// sized in density-independent points, so one layout holds on screens from 9:16 to 3:4.
//
// Layout (pixels, y up), with P the parent's rect and k = Screen::Density() × the scale of the
// widget ancestors:
//   anchor box  A = [P.min + anchorMin × P.size, P.min + anchorMax × P.size]
//   size        (A.size + size × k) × own scale          (size adds to the anchors' span)
//   pivot point A.min + pivot × A.size + (offset + localPosition.xy) × k
// The rect is placed so that its own `pivot` point sits on the pivot point. Equal anchors pin
// a fixed-size widget to a point of the parent (a corner, an edge's middle, the centre);
// anchors 0 and 1 stretch it with the parent, `size` then being the (negative) total inset.
//
// The object's local position (points) and local scale (about the pivot, passed on to the
// children) are applied on top of the anchoring, so animation clips that tween offset and scale
// move and grow widgets too. The parent is the nearest ancestor object with a UiElement;
// objects without one in between are skipped. Widgets (UiImage, UiLabel, UiButton, UiToggle,
// UiSlider) need a UiElement on their own object. Only objects active in the hierarchy count;
// this component's own enabled flag is not consulted.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/render/UiRect.h"

namespace platform {

class UiElement final : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rect, (0, 0) bottom-left
    glm::vec2 anchorMax{0.5f, 0.5f};  // 0..1 of the parent rect
    glm::vec2 pivot{0.5f, 0.5f};      // 0..1 of the own rect
    glm::vec2 offset{0, 0};           // points, from the anchor box's pivot point to the own pivot
    glm::vec2 size{100, 100};         // points, added to the span between the anchors
    /// Multiplies the alpha of everything drawn for this object and its widget subtree (a whole
    /// menu fades with one value).
    float alpha = 1.0f;

    /// Pins a fixed-size widget: anchors and pivot at `anchor` (0..1 of the parent), moved by
    /// `offset` points, `size` points large. Place({1, 1}, {-16, -16}, {56, 56}) is a 56-point
    /// button 16 points in from the top-right corner.
    void Place(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    /// Stretches over the parent's rect, `inset` points in from each edge.
    void Stretch(float inset = 0);

    /// The rect this widget takes inside `parent` when its widget ancestors scale it by
    /// `inheritedScale` (1 at the top). Pixels, y up.
    UiRect LayoutIn(const UiRect& parent, glm::vec2 inheritedScale) const;
    /// The scale passed on to the children: `inheritedScale` × own local scale (x, y).
    glm::vec2 ChildScale(glm::vec2 inheritedScale) const;
    /// The rect on the screen now (through the widget ancestors). Pixels, y up.
    UiRect ScreenRect() const;
    /// The whole screen as a rect: the parent of top-level widgets.
    static UiRect ScreenBounds();
};

}  // namespace platform
