#pragma once
// Window points, the unit of recordings and scene dumps: density-independent points with the
// origin at the top-left corner and y growing downwards, as a window system reports the pointer.
// The engine itself works in screen pixels, y up (Camera.h); these convert between the two
// through the current Screen. In double precision, so that pixels -> points -> pixels gives the
// same float back at density 1 and 2.

#include <array>
#include <glm/vec2.hpp>

#include "platform/core/Screen.h"

namespace platform {

inline glm::dvec2 PixelsToWindowPoints(glm::vec2 pixels) {
    const double density = Screen::Density();
    return {pixels.x / density, (Screen::Height() - static_cast<double>(pixels.y)) / density};
}

inline glm::vec2 WindowPointsToPixels(glm::dvec2 points) {
    const double density = Screen::Density();
    return {static_cast<float>(points.x * density),
            static_cast<float>(Screen::Height() - points.y * density)};
}

/// A rectangle given by its corners in pixels (y up) as [x, y, width, height] in window points,
/// (x, y) its top-left corner.
inline std::array<double, 4> PixelRectToWindowPoints(glm::vec2 min, glm::vec2 max) {
    const glm::dvec2 topLeft = PixelsToWindowPoints({min.x, max.y});
    const double density = Screen::Density();
    return {topLeft.x, topLeft.y, (static_cast<double>(max.x) - min.x) / density,
            (static_cast<double>(max.y) - min.y) / density};
}

}  // namespace platform
