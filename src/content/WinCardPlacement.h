#pragma once
// Puts the win card where it covers no cell of the finished board: below the board as the win
// moment has it, else above it, else beside it (a turned screen); where none of those is clear,
// at the one that keeps the board largest, the board moved and if need be drawn smaller to make
// room (the camera fit with the card's area kept clear). On the win menu's screen: it places the
// card each time the menu opens, and again when the screen changes size while it is open.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/UiRect.h"

namespace platform {
class SceneObject;
}

namespace sumcross::content {

class WinCardPlacement : public platform::Component {
public:
    platform::Ref<platform::SceneObject> card;
    glm::vec2 cardSize{400, 300};  // points
    float margin = 16;             // points from the screen's edge
    /// Smallest a cell is drawn when the board shrinks for the card (points): nothing is
    /// played any more, it is only looked at.
    static constexpr float MIN_CELL_POINTS = 16;

    void Place();

    void OnEnable() override { Place(); }
    void Update() override;

private:
    struct Spot {
        glm::vec2 anchor;  // 0..1 of the screen, also the card's pivot
        glm::vec2 away;    // the direction of `margin` from that edge
    };
    /// The card's rectangle on the screen at `spot` (pixels, y up).
    platform::UiRect RectAt(const Spot& spot) const;
    void PutAt(const Spot& spot);

    glm::ivec2 placedFor_{0, 0};
    bool againNextFrame_ = false;  // the HUD and the camera settle in the frame after a change
};

}  // namespace sumcross::content
