#pragma once
// Keeps resting tiles out from under the HUD: a loose tile whose square overlaps a control that
// takes presses or a label on screen slides to the nearest free spot inside the view, the way
// AlwaysInView brings tiles back into the view. One per puzzle scene; it looks at every tile in
// each physics step, so a tile dropped there or pushed there by another tile moves out alike.

#include <vector>

#include <glm/vec2.hpp>

#include "board/MathLoader.h"
#include "board/WidgetBoxCache.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class TileKeepOut : public platform::Component {
public:
    /// Seconds in which a tile covers most of the way to its free spot.
    float slideSeconds = 0.1f;

    void FixedUpdate() override;

    /// The spot nearest to `centre` where a tile of `size` lies inside `view` (its centre at
    /// least half a tile in from the edges) and clear of every box of `keepOut`; `centre`
    /// itself when that is free already, the nearest in-view spot when none is free.
    static glm::vec2 NearestFreeSpot(glm::vec2 centre, glm::vec2 size, const MathLoader::Box& view,
                                     const std::vector<MathLoader::Box>& keepOut);
    /// The main camera's view in world units (all zero without a camera).
    static MathLoader::Box View();
    /// The HUD's boxes the tiles keep out of, kept until the layout changes.
    const WidgetBoxCache& WidgetBoxes() const { return widgetBoxes_; }

private:
    std::vector<platform::Ref<platform::SceneObject>> sliding_;  // moved out in the last step
    WidgetBoxCache widgetBoxes_;
};

}  // namespace sumcross
