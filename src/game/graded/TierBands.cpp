#include "game/graded/TierBands.h"

namespace sumcross {

RatingBand TierBand(Tier tier) {
    switch (tier) {
        case Tier::Easy:
            return {0, 2};
        case Tier::Medium:
            return {3, 8};
        case Tier::Hard:
            return {9, 24};
        case Tier::Expert:
            return {25, 400};
    }
    return {0, 0};
}

Tier TierOfRating(int32_t rating) {
    for (Tier tier : ALL_TIERS) {
        if (rating <= TierBand(tier).high) {
            return tier;
        }
    }
    return Tier::Expert;
}

}  // namespace sumcross
