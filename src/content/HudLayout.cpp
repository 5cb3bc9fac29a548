#include "content/HudLayout.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiElement.h"

namespace sumcross::content {

namespace {

platform::UiElement* ElementOf(const platform::Ref<platform::SceneObject>& o) {
    return o ? o->GetComponent<platform::UiElement>() : nullptr;
}

/// Stretched along the top edge, `height` points tall; `inset` points kept from the left and
/// right edges, shifted right by `shift`, its middle `down` points below the top.
void AlongTop(platform::UiElement* e, float height, float inset, float shift, float down) {
    e->anchorMin = {0, 1};
    e->anchorMax = {1, 1};
    e->pivot = {0.5f, 0.5f};
    e->offset = {shift, -down};
    e->size = {-inset, height};
}

}  // namespace

bool HudLayout::Landscape() {
    return platform::Screen::Width() > platform::Screen::Height();
}

void HudLayout::Update() {
    if (Landscape() != arrangedLandscape_) {
        Arrange();
    }
}

void HudLayout::Arrange() {
    arrangedLandscape_ = Landscape();
    const float bandHeight = EDGE + TOP_BUTTON + 8;
    if (auto* e = ElementOf(label)) {
        e->Place({0, 1}, {EDGE, -EDGE}, {LEVEL_LABEL_WIDTH, TOP_BUTTON});
    }
    if (auto* e = ElementOf(pause)) {
        e->Place({1, 1}, {-EDGE, -EDGE}, {TOP_BUTTON, TOP_BUTTON});
    }
    if (auto* e = ElementOf(hint)) {
        e->Place({1, 0}, {-EDGE, EDGE + CORNER_LIFT}, {CORNER_BUTTON, CORNER_BUTTON});
    }
    if (arrangedLandscape_) {
        if (auto* e = ElementOf(undo)) {
            e->Place({0, 0}, {EDGE, EDGE + CORNER_LIFT}, {CORNER_BUTTON, CORNER_BUTTON});
        }
        // The bar under the label, and the band over both: the rest of the top edge is free.
        const float barTop = EDGE + TOP_BUTTON + SPACING / 2;
        if (auto* e = ElementOf(bar)) {
            e->Place({0, 1}, {EDGE, -barTop}, {SIDE_BAR_WIDTH, BAR_HEIGHT});
        }
        if (auto* e = ElementOf(band)) {
            e->Place(
                {0, 1}, {0, 0},
                {EDGE + std::max(LEVEL_LABEL_WIDTH, SIDE_BAR_WIDTH) + 8, barTop + BAR_HEIGHT + 8});
        }
        return;
    }
    // Upright, undo stands left of pause, and the bar spans the gap between the label and undo
    // however narrow the screen, so none overlap; the band takes the whole top edge, gaps
    // included.
    if (auto* e = ElementOf(undo)) {
        e->Place({1, 1}, {-(EDGE + TOP_BUTTON + SPACING), -EDGE}, {TOP_BUTTON, TOP_BUTTON});
    }
    const float left = EDGE + LEVEL_LABEL_WIDTH + SPACING;
    const float right = EDGE + 2 * (TOP_BUTTON + SPACING);
    if (auto* e = ElementOf(bar)) {
        AlongTop(e, BAR_HEIGHT, left + right, (left - right) / 2, EDGE + TOP_BUTTON / 2);
    }
    if (auto* e = ElementOf(band)) {
        AlongTop(e, bandHeight, 0, 0, bandHeight / 2);
    }
}

}  // namespace sumcross::content
