#pragma once
// The difficulty tiers of graded boards, and their names on the command line and in JSON.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sumcross {

enum class Tier : uint8_t { Easy, Medium, Hard, Expert };

/// Every tier, easiest first.
inline constexpr Tier ALL_TIERS[] = {Tier::Easy, Tier::Medium, Tier::Hard, Tier::Expert};

/// "easy", "medium", "hard" or "expert".
std::string_view TierName(Tier tier);

/// The tier of a name as TierName writes it (exact, lower case), or none.
std::optional<Tier> ParseTier(std::string_view name);

}  // namespace sumcross
