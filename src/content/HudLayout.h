#pragma once
// Lays the puzzle scene's HUD out by areas, for the way the screen is held. Upright: a band
// across the top (the level's id, the progress bar, undo, pause) and the hint button in the
// bottom-right corner, so the rest is the board's and the loose tiles' (a crossword's tiles need
// nearly all of it on a small phone); a mode board's caption takes the bar's place and the gap up
// to pause, and undo the bottom-left corner. Turned: the id with the bar under it in the top-left
// corner, pause in the top-right, hint and undo in the bottom corners, so the board has the
// whole height between them. Sizes are design points (CanvasFit scales them); this is their one
// place. It lays out again whenever the screen changes shape; the camera fit reads the result.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross::content {

class HudLayout : public platform::Component {
public:
    static constexpr float EDGE = 32;           // from the screen's edges
    static constexpr float TOP_BUTTON = 64;     // pause, and the label's height
    static constexpr float CORNER_BUTTON = 72;  // hint and undo
    static constexpr float CORNER_LIFT = 4;     // corner buttons sit this much above EDGE
    static constexpr float LEVEL_LABEL_WIDTH = 120;
    static constexpr float BAR_HEIGHT = 20;
    static constexpr float SIDE_BAR_WIDTH = 160;  // the bar under the label, when turned
    static constexpr float SPACING = 12;          // between neighbouring HUD parts
    /// Points a button takes at least on the screen, however small the canvas draws.
    static constexpr float MIN_TAP_POINTS = 44;

    // The widgets it places (all under the HUD canvas).
    platform::Ref<platform::SceneObject> band;  // keeps tiles out of the gaps between the parts
    platform::Ref<platform::SceneObject> label;
    platform::Ref<platform::SceneObject> bar;
    platform::Ref<platform::SceneObject>
        caption;  // a mode board's date or tier, in the bar's place
    platform::Ref<platform::SceneObject> pause;
    platform::Ref<platform::SceneObject> hint;
    platform::Ref<platform::SceneObject> undo;

    /// Turned: the screen is wider than it is tall.
    static bool Landscape();
    /// Places every widget for the screen as it is now.
    void Arrange();
    /// `points` of the design, or more where the canvas would draw a button smaller than
    /// MIN_TAP_POINTS.
    static float AtLeastATap(float points);

    void Awake() override { Arrange(); }
    void Update() override;

private:
    glm::ivec2 arrangedFor_{0, 0};  // screen pixels of the last layout
};

}  // namespace sumcross::content
