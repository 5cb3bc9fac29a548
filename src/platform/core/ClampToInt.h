#pragma once
// Float-to-int conversion for numbers that may come from outside (a replayed pointer, a
// position gone wild): a plain static_cast of NaN or of a value beyond int's range is undefined,
// so every conversion in drawing and input clamps first.

#include <glm/vec2.hpp>

namespace platform {

/// Largest magnitude ClampToInt gives: far beyond any pixel, texel or bucket, with room left for
/// a few steps of int arithmetic around it.
constexpr int CLAMPED_INT_LIMIT = 1 << 30;

/// `value` truncated toward zero like static_cast<int>, but NaN gives 0 and anything beyond
/// ±CLAMPED_INT_LIMIT stops there.
constexpr int ClampToInt(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= CLAMPED_INT_LIMIT) {
        return CLAMPED_INT_LIMIT;
    }
    if (value <= -CLAMPED_INT_LIMIT) {
        return -CLAMPED_INT_LIMIT;
    }
    return static_cast<int>(value);
}

/// Both components, as ClampToInt.
inline glm::ivec2 ClampToInt(glm::vec2 value) {
    return {ClampToInt(static_cast<double>(value.x)), ClampToInt(static_cast<double>(value.y))};
}

}  // namespace platform
