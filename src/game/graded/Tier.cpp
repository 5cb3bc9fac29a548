/*
 * Turns tiers into lower-case names and back; parsing compares against TierName itself, so the
 * switch is the one place that spells them.
 */
#include "game/graded/Tier.h"

namespace sumcross {

std::string_view TierName(Tier tier) {
    switch (tier) {
        case Tier::Easy:
            return "easy";
        case Tier::Medium:
            return "medium";
        case Tier::Hard:
            return "hard";
        case Tier::Expert:
            return "expert";
    }
    // Reached only by a value outside the four enumerators.
    return "easy";
}

std::optional<Tier> ParseTier(std::string_view name) {
    for (Tier tier : ALL_TIERS) {
        if (TierName(tier) == name) {
            return tier;
        }
    }
    return std::nullopt;
}

}  // namespace sumcross
