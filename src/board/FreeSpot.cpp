/*
 * Searches for a rectangle's centre by trying the wanted place first and then a small set of
 * candidates built from the edges of the boxes to avoid. Inside pulls each candidate into the
 * bounds, Around turns it back into a box for the overlap test, and the closest clear one wins.
 */
#include "board/FreeSpot.h"

#include <algorithm>
#include <limits>

namespace sumcross {

namespace {

float InsideAlong(float want, float half, float low, float length) {
    // Too large to fit, so it is centred; this also keeps the lower limit of the clamp from
    // passing the upper one.
    if (2 * half > length) {
        return low + length / 2;
    }
    return std::clamp(want, low + half, low + length - half);
}

}  // namespace

MathLoader::Box FreeSpot::Around(glm::vec2 centre, glm::vec2 half) {
    return {centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
}

glm::vec2 FreeSpot::Inside(glm::vec2 want, glm::vec2 half, const MathLoader::Box& bounds) {
    return {InsideAlong(want.x, half.x, bounds.x, bounds.width),
            InsideAlong(want.y, half.y, bounds.y, bounds.height)};
}

std::optional<glm::vec2> FreeSpot::Nearest(glm::vec2 want, glm::vec2 half,
                                           const MathLoader::Box& bounds,
                                           const std::vector<MathLoader::Box>& keepOut, float gap) {
    if (2 * half.x > bounds.width || 2 * half.y > bounds.height) {
        return std::nullopt;
    }
    const auto clear = [&](glm::vec2 p) { return !MathLoader::Overlaps(Around(p, half), keepOut); };
    const glm::vec2 start = Inside(want, half, bounds);
    if (clear(start)) {
        return start;
    }
    std::vector<float> xs{start.x};
    std::vector<float> ys{start.y};
    for (const MathLoader::Box& b : keepOut) {
        // For a box from x 4 to 6, half width 1 and gap 0.1, the candidates are 2.9 and 7.1.
        xs.push_back(b.x - half.x - gap);
        xs.push_back(b.x + b.width + half.x + gap);
        ys.push_back(b.y - half.y - gap);
        ys.push_back(b.y + b.height + half.y + gap);
    }
    std::optional<glm::vec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (float x : xs) {
        for (float y : ys) {
            // Pulling a candidate inside can push it back over a box, so it is tested only
            // afterwards.
            const glm::vec2 p = Inside({x, y}, half, bounds);
            const glm::vec2 d = p - want;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < bestDistance && clear(p)) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace sumcross
