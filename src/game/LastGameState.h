#pragma once
// Hands the id of a just-completed level from the puzzle scene to the map. Never stored.

#include <optional>
#include <string>

namespace sumcross {

class LastGameState {
public:
    /// The level whose latest win brought its win count to exactly its wins required; none
    /// when no level has just been completed. Cleared whenever a puzzle scene has loaded.
    static inline std::optional<std::string> wonLevel;
};

}  // namespace sumcross
