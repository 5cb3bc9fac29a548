#pragma once
// The rating band of each tier: a generated board is kept only when the solver's rating falls in
// its tier's band. The bands follow one another, so a rating names one tier.

#include <cstdint>

#include "game/graded/Tier.h"

namespace sumcross {

struct RatingBand {
    int32_t low = 0;   ///< inclusive
    int32_t high = 0;  ///< inclusive
};

/// The band of `tier`.
RatingBand TierBand(Tier tier);

/// The tier whose band holds `rating`; ratings past the expert band are expert.
Tier TierOfRating(int32_t rating);

}  // namespace sumcross
