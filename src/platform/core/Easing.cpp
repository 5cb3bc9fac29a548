/*
 * Maps clamped progress onto one of five curves in closed form, with no state kept between calls.
 */
#include "platform/core/Easing.h"

#include <algorithm>

namespace platform {

float Easing::Apply(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) {
                return 4 * t * t * t;
            }
            // The second half mirrors the first: t = 0.75 gives u = 0.5 and 0.9375, and both
            // halves meet at 0.5.
            const float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::OutBack: {
            // The usual overshoot constant: about 10 % past the target.
            constexpr float c1 = 1.70158f;
            // Being exactly c1 + 1 makes the curve start at 0: at t = 0, u is -1 and the sum is 1
            // - c3 + c1.
            constexpr float c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace platform
