#pragma once
// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1).

namespace platform {

enum class Ease {
    Linear,
    InCubic,     // slow start
    OutCubic,    // slow end: the default for settling motion
    InOutCubic,  // slow start and end
    OutBack,     // overshoots a little past 1, then settles: pops in
};

class Easing {
public:
    /// `t` is clamped to 0..1 first. OutBack returns values slightly above 1 on the way.
    static float Apply(Ease ease, float t);
};

}  // namespace platform
