#pragma once
// Scrolls the map up and down when the player drags it: sits on the camera's object and moves
// the camera vertically within the map's extent. Opens on the node of the stored current level.
//
// A press counts as a drag once the pointer has been more than DragThresholdPixels() from where
// it went down; the node under such a press does not start its level.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace sumcross {

class MapScroller : public platform::Component {
public:
    /// World y of the top and bottom edges of what the player may scroll to (the nodes plus the
    /// room under the title and the play button).
    float mapTop = 0;
    float mapBottom = 0;

    /// Distance a press may wander and still be a tap, in density-independent points.
    static constexpr float DRAG_THRESHOLD_POINTS = 8.0f;
    /// The same distance in screen pixels, as pointer events measure it.
    static float DragThresholdPixels();

    /// Moves the camera so its centre is at world height `y`, kept inside the map's extent
    /// (centred on the map when the map is shorter than the view).
    void ScrollTo(float y);
    /// The camera's centre height that ScrollTo(y) settles on.
    float ClampedY(float y) const;
    bool IsDragging() const { return dragging_; }

    void Start() override;
    void Update() override;

private:
    platform::Camera* OwnCamera() const;

    bool tracking_ = false;
    bool dragging_ = false;
    glm::vec2 pressPosition_{0, 0};
    float pressCameraY_ = 0;
    float travel_ = 0;
};

}  // namespace sumcross
