#include "content/HudLayout.h"

#include <algorithm>

#include "content/CanvasFit.h"
#include "game/PlayedBoard.h"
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
    const glm::ivec2 screen{platform::Screen::Width(), platform::Screen::Height()};
    if (screen != arrangedFor_) {
        Arrange();
    }
}

float HudLayout::AtLeastATap(float points) {
    // The canvas draws design points smaller on a short or narrow screen; a button keeps the
    // area a finger needs.
    return std::max(points, MIN_TAP_POINTS / CanvasFit::ScaleForScreen());
}

void HudLayout::Arrange() {
    arrangedFor_ = {platform::Screen::Width(), platform::Screen::Height()};
    const bool turned = Landscape();
    const float top = AtLeastATap(TOP_BUTTON);
    const float corner = AtLeastATap(CORNER_BUTTON);
    const float bandHeight = EDGE + top + 8;
    if (auto* e = ElementOf(label)) {
        e->Place({0, 1}, {EDGE, -EDGE}, {LEVEL_LABEL_WIDTH, TOP_BUTTON});
    }
    if (auto* e = ElementOf(pause)) {
        e->Place({1, 1}, {-EDGE, -EDGE}, {top, top});
    }
    if (auto* e = ElementOf(hint)) {
        e->Place({1, 0}, {-EDGE, EDGE + CORNER_LIFT}, {corner, corner});
    }
    if (turned) {
        if (auto* e = ElementOf(undo)) {
            e->Place({0, 0}, {EDGE, EDGE + CORNER_LIFT}, {corner, corner});
        }
        // The bar under the label, and the band over both: the rest of the top edge is free.
        const float barTop = EDGE + TOP_BUTTON + SPACING / 2;
        if (auto* e = ElementOf(bar)) {
            e->Place({0, 1}, {EDGE, -barTop}, {SIDE_BAR_WIDTH, BAR_HEIGHT});
        }
        if (auto* e = ElementOf(caption)) {
            e->Place({0, 1}, {EDGE, -barTop}, {SIDE_BAR_WIDTH, TOP_BUTTON});
        }
        if (auto* e = ElementOf(band)) {
            e->Place(
                {0, 1}, {0, 0},
                {EDGE + std::max(LEVEL_LABEL_WIDTH, SIDE_BAR_WIDTH) + 8, barTop + TOP_BUTTON + 8});
        }
        return;
    }
    // Upright, undo stands left of pause, and the bar spans the gap between the label and undo
    // however narrow the screen, so none overlap; the band takes the whole top edge, gaps
    // included. A mode board's caption (its date and tier) needs the whole gap up to pause, so
    // there undo takes the bottom-left corner.
    const bool captioned = PlayedBoard::Mode() != nullptr;
    if (auto* e = ElementOf(undo)) {
        if (captioned) {
            e->Place({0, 0}, {EDGE, EDGE + CORNER_LIFT}, {corner, corner});
        } else {
            e->Place({1, 1}, {-(EDGE + top + SPACING), -EDGE}, {top, top});
        }
    }
    const float left = EDGE + LEVEL_LABEL_WIDTH + SPACING;
    const float right = EDGE + (captioned ? 1 : 2) * (top + SPACING);
    if (auto* e = ElementOf(bar)) {
        AlongTop(e, BAR_HEIGHT, left + right, (left - right) / 2, EDGE + top / 2);
    }
    if (auto* e = ElementOf(caption)) {
        AlongTop(e, TOP_BUTTON, left + right, (left - right) / 2, EDGE + top / 2);
    }
    if (auto* e = ElementOf(band)) {
        AlongTop(e, bandHeight, 0, 0, bandHeight / 2);
    }
}

}  // namespace sumcross::content
