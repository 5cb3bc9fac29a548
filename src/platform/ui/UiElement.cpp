/*
 * Turns anchors, points and scales into pixel rects, one widget at a time. LayoutIn places a
 * widget in a given parent rect and ChildScale gives the scale for the next level down; ScreenRect
 * repeats the pair from the outermost widget ancestor to this one.
 */
#include "platform/ui/UiElement.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"

namespace platform {

void UiElement::Place(glm::vec2 anchor, glm::vec2 offsetPoints, glm::vec2 sizePoints) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
    offset = offsetPoints;
    size = sizePoints;
}

void UiElement::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    offset = {0, 0};
    // Negative because `size` is added to the anchors' span. With a 400 pixel wide parent, density
    // 2 and inset 10, the width is 400 - 20 * 2 = 360, and the centred pivot leaves 20 pixels on
    // each side.
    size = {-2 * inset, -2 * inset};
}

UiRect UiElement::LayoutIn(const UiRect& parent, glm::vec2 inheritedScale) const {
    const glm::vec2 k = Screen::Density() * inheritedScale;
    const glm::vec2 a0 = parent.min + anchorMin * parent.Size();
    const glm::vec2 a1 = parent.min + anchorMax * parent.Size();
    const glm::vec3 local = Object().LocalPosition();
    const glm::vec3 ownScale = Object().LocalScale();
    glm::vec2 rectSize = ((a1 - a0) + size * k) * glm::vec2(ownScale.x, ownScale.y);
    // A negative size would turn the rect inside out and break the hit test.
    rectSize = glm::max(rectSize, glm::vec2(0, 0));
    const glm::vec2 pivotPoint =
        a0 + pivot * (a1 - a0) + (offset + glm::vec2(local.x, local.y)) * k;
    UiRect r;
    r.min = pivotPoint - pivot * rectSize;
    r.max = r.min + rectSize;
    return r;
}

glm::vec2 UiElement::ChildScale(glm::vec2 inheritedScale) const {
    const glm::vec3 s = Object().LocalScale();
    return inheritedScale * glm::vec2(s.x, s.y);
}

UiRect UiElement::ScreenBounds() {
    return {{0, 0}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
}

UiRect UiElement::ScreenRect() const {
    std::vector<const UiElement*> chain;
    for (const SceneObject* o = &Object(); o != nullptr; o = o->Parent()) {
        if (const UiElement* e = o->GetComponent<UiElement>()) {
            chain.push_back(e);
        }
    }
    UiRect rect = ScreenBounds();
    glm::vec2 scale{1, 1};
    // The chain was gathered from the inside out, so it is read backwards: each rect needs its
    // parent's first. The scale is updated after the layout because LayoutIn applies the widget's
    // own scale itself.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rect = (*it)->LayoutIn(rect, scale);
        scale = (*it)->ChildScale(scale);
    }
    return rect;
}

}  // namespace platform
