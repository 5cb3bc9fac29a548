/*
 * Holds the rating limits of the tiers and finds a rating's tier by walking them from the easiest
 * up.
 */
#include "game/graded/TierBands.h"

namespace sumcross {

RatingBand TierBand(Tier tier) {
    switch (tier) {
        case Tier::Easy:
            return {0, 9};
        case Tier::Medium:
            return {10, 34};
        case Tier::Hard:
            return {35, 69};
        case Tier::Expert:
            return {70, 5000};
    }
    return {0, 0};
}

Tier TierOfRating(int32_t rating) {
    for (Tier tier : ALL_TIERS) {
        // Testing the upper bound alone works because the bands ascend: 35 exceeds 9 and 34, then
        // fits Hard's 69.
        if (rating <= TierBand(tier).high) {
            return tier;
        }
    }
    return Tier::Expert;
}

}  // namespace sumcross
