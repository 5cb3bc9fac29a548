#include "game/graded/Tier.h"

namespace sumcross {

namespace {
constexpr std::string_view NAMES[] = {"easy", "medium", "hard", "expert"};
}

std::string_view TierName(Tier tier) {
    return NAMES[static_cast<size_t>(tier)];
}

std::optional<Tier> ParseTier(std::string_view name) {
    for (size_t i = 0; i < std::size(NAMES); ++i) {
        if (NAMES[i] == name) {
            return static_cast<Tier>(i);
        }
    }
    return std::nullopt;
}

}  // namespace sumcross
