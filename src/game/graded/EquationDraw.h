#pragma once
// Draws the text of one true equation for a generated board, from a recipe of its tier: the
// operators it may use, how large its numbers grow and which shapes it takes ("a+b=c",
// "a+b*c=d", "a*b=c-d", "c=a/b").

#include <cstdint>
#include <optional>
#include <string>

#include "game/graded/BoardRandom.h"

namespace sumcross {

struct EquationRecipe {
    int32_t maxOperand = 9;  ///< addends, minuends' parts, first factors, quotients: 1 to this
    int32_t maxFactor = 9;   ///< second factors and divisors: 2 to this
    bool minus = true;
    bool times = false;
    bool divide = false;
    int32_t threeOperandPercent = 0;  ///< "a+b-c=d", "a*b+c=d"
    int32_t balancedPercent = 0;      ///< "a+b=c*d"
    int32_t resultFirstPercent = 0;   ///< "c=a-b"
    int32_t maxLength = 9;            ///< characters
};

/// A true equation by the game's evaluator, no longer than the recipe allows, numbers written
/// without leading zeros, not trivial; or none when this draw missed (draw again).
std::optional<std::string> DrawEquation(BoardRandom& random, const EquationRecipe& recipe);

}  // namespace sumcross
