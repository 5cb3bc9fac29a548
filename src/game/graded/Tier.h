#pragma once
// The difficulty tiers of graded boards.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sumcross {

enum class Tier : uint8_t { Easy, Medium, Hard, Expert };

/// "easy", "medium", "hard", "expert".
std::string_view TierName(Tier tier);
/// The tier of such a name, or none.
std::optional<Tier> ParseTier(std::string_view name);

}  // namespace sumcross
