/*
 * Tries a fixed list of spots at the screen edges against the board's cells, all in pixels, and
 * puts the card at the first spot that overlaps none. If every spot overlaps, it runs the camera
 * fit for each and takes the one with the smallest view, moving the main camera to match. RectAt
 * predicts the rectangle that PutAt will give the card, so both must use the same anchor, margin
 * and size. Update repeats the placement when the screen size changes.
 */
#include "content/WinCardPlacement.h"

#include <optional>
#include <vector>

#include "board/LinkageUtils.h"
#include "board/MathLoader.h"
#include "content/CanvasFit.h"
#include "content/HudLayout.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiElement.h"

namespace sumcross::content {

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

glm::ivec2 ScreenNow() {
    return {platform::Screen::Width(), platform::Screen::Height()};
}

}  // namespace

platform::UiRect WinCardPlacement::RectAt(const Spot& spot) const {
    const float k = CanvasFit::ScaleForScreen() * platform::Screen::Density();
    const glm::vec2 screen(ScreenNow());
    const glm::vec2 size = cardSize * k;
    // The card's pivot sits on the anchor point, `margin` in from the edge.
    const glm::vec2 pivot = spot.anchor * screen + spot.away * (margin * k);
    // Subtracting the anchor's share of the size turns the pivot into the lower left corner. On a
    // screen 1000 pixels wide with k = 2, a 400 point card anchored at x 0.5 has its pivot at 500
    // and its left edge at 500 - 0.5 * 800 = 100.
    const glm::vec2 min = pivot - spot.anchor * size;
    return {min, min + size};
}

void WinCardPlacement::PutAt(const Spot& spot) {
    if (auto* element = card ? card->GetComponent<platform::UiElement>() : nullptr) {
        element->Place(spot.anchor, spot.away * margin, cardSize);
    }
}

void WinCardPlacement::Update() {
    const bool changed = ScreenNow() != placedFor_;
    if (changed || againNextFrame_) {
        Place();
    }
    // Place has already stored the new screen size, so the next frame sees no change, places once
    // more because of this flag and then clears it.
    againNextFrame_ = changed;
}

void WinCardPlacement::Place() {
    placedFor_ = ScreenNow();
    const bool turned = HudLayout::Landscape();
    const Spot below{{0.5f, 0}, {0, 1}}, above{{0.5f, 1}, {0, -1}};
    const Spot left{{0, 0.5f}, {1, 0}}, right{{1, 0.5f}, {-1, 0}};
    const std::vector<Spot> spots = turned ? std::vector<Spot>{right, left, below, above}
                                           : std::vector<Spot>{below, above, right, left};
    std::vector<platform::UiRect> cells;
    for (const platform::SceneObject* cell : LinkageUtils::FindAllPlaceHolders()) {
        if (const auto rect = platform::ScreenRectOf(*cell)) {
            cells.push_back(*rect);
        }
    }
    for (const Spot& spot : spots) {
        const platform::UiRect at = RectAt(spot);
        bool clear = true;
        for (const platform::UiRect& cell : cells) {
            clear = clear && !Overlap(at, cell);
        }
        if (clear) {
            PutAt(spot);
            return;
        }
    }
    // No spot is clear as the board lies: the one that leaves the board largest once it makes
    // room for the card.
    std::optional<Spot> best;
    glm::vec2 bestCentre{0, 0};
    float bestSize = 0;
    for (const Spot& spot : spots) {
        glm::vec2 centre;
        float size = 0;
        // A smaller orthographic size shows less of the world and so draws the board larger. The
        // strict comparison lets the earlier spot win a tie.
        if (MathLoader::FitCamera({RectAt(spot)}, MIN_CELL_POINTS, centre, size) &&
            (!best || size < bestSize)) {
            best = spot;
            bestCentre = centre;
            bestSize = size;
        }
    }
    // No spot gives a valid fit: take the preferred one and leave the camera alone.
    if (!best) {
        PutAt(spots.front());
        return;
    }
    PutAt(*best);
    platform::Camera* camera = platform::Camera::Main();
    platform::SceneObject& eye = camera->Object();
    eye.SetPosition({bestCentre.x, bestCentre.y, eye.Position().z});
    camera->orthographicSize = bestSize;
}

}  // namespace sumcross::content
