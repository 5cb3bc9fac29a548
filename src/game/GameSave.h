#pragma once
// The unfinished board of a level as it is stored: its solved equation strings.
//
// Stored as compact JSON, {"equationStrings":["2+7=9","4+2=6"]}. A new GameSave has no array
// (absent, not empty).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace sumcross {

class GameSave {
public:
    /// String i is the solved text of equation i of the level.
    std::optional<std::vector<std::string>> equationStrings;

    std::string ToJson() const;
    /// Reads the stored shape. Text that is not a JSON object, or whose "equationStrings" is
    /// not an array of strings, fails with the reason.
    static platform::Result<GameSave> FromJson(std::string_view text);
};

}  // namespace sumcross
