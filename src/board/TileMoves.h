#pragma once
// Moves of a tile that the game makes for the player (tap to place, keyboard, undo): a short
// eased glide that picks the tile up and drops it as a player's release would, so a drop onto
// a free cell links through the same contact as a drag.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class TileMoves {
public:
    static constexpr float GLIDE_SECONDS = 0.25f;
    /// A loose spot keeps this far (x, y) from every tile and cell centre.
    static constexpr float LOOSE_CLEARANCE = 2.0f;

    /// Picks the tile up, glides it to `target` (x, y) and releases it there at z = 0. Ends
    /// early when the tile goes away.
    static platform::Task Glide(platform::Ref<platform::SceneObject> tile, glm::vec2 target);

    /// A spot inside the camera view near `from`, clear of every tile and cell but `ignore`;
    /// the clearest spot found when none is clear.
    static glm::vec2 FindLooseSpot(glm::vec2 from, const platform::SceneObject* ignore);
};

}  // namespace sumcross
