/*
 * Turns a level into equation strings, either by picking a fixed puzzle or by filling templates
 * with random values and backtracking over the equations. SymbolMap carries the characters already
 * placed: GetEquationParams reads those an equation must match, GenerateMath proposes a string
 * that fits them, and UpdateSymbolMap writes it back before GenerateEquations recurses. A miss
 * travels up as nullopt until GenerateMathStrings restarts with an empty map. A layout that fails
 * every restart, or a solution that is not a whole 32-bit number, throws instead.
 */
#include "game/MathGenerator.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/EquationDef.h"
#include "game/MathDef.h"
#include "game/SymbolMap.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {

namespace {

// The search resumes behind the inserted text, so a value that contained the letter itself could
// not loop forever.
void ReplaceAll(std::string& text, char letter, std::string_view value) {
    for (size_t at = text.find(letter); at != std::string::npos;
         at = text.find(letter, at + value.size())) {
        text.replace(at, 1, value);
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

EquationStrings MathGenerator::GetMathStrings(const LevelDef& level) {
    // One puzzle of the fixed list, without copying the list.
    const size_t count = level.PreGeneratedCount();
    if (count == 0) {
        return GenerateMathStrings(level);
    }
    // The upper bound is exclusive, which keeps k a valid index.
    const int k = platform::Random::Range(0, static_cast<int>(count));
    return level.PreGeneratedPuzzle(static_cast<size_t>(k));
}

EquationStrings MathGenerator::GenerateMathStrings(const LevelDef& level,
                                                   int32_t maxLevelAttempts) {
    if (level.equations.empty()) {
        // Without this, GenerateEquations would throw on levelEquations.at(0).
        return {};
    }
    for (int32_t attempt = 0; attempt < maxLevelAttempts; ++attempt) {
        // Each restart gets an empty map, so characters of a failed attempt do not constrain the
        // next one.
        SymbolMap symbolMap;
        if (auto strings = GenerateEquations(0, level.equations, std::move(symbolMap))) {
            return std::move(*strings);
        }
    }
    const std::string message = "MathGenerator: level \"" + level.levelId +
                                "\" could not be generated in " + std::to_string(maxLevelAttempts) +
                                " attempts; its crossings cannot all be satisfied";
    platform::LogError(message);
    throw std::runtime_error(message);
}

// Depth-first search: each candidate for this equation is followed by a recursion over the rest,
// and a dead end there costs one candidate here. With three equations the last one is tried at
// most 15 × 15 = 225 times per restart.
std::optional<EquationStrings> MathGenerator::GenerateEquations(
    size_t equationIndex, const std::vector<EquationDef>& levelEquations, SymbolMap symbolMap) {
    const EquationDef& definition = levelEquations.at(equationIndex);
    // Read once, before the loop writes to symbolMap; read later, the equation's own rejected
    // candidate would count as crossings.
    const std::vector<EquationParam> params = GetEquationParams(definition, symbolMap);
    const bool last = equationIndex + 1 == levelEquations.size();
    for (int32_t failed = 0; failed < MAX_FAILED_CANDIDATES; ++failed) {
        std::optional<std::string> candidate = GenerateMath(definition.mathDefs, params);
        if (!candidate) {
            // GenerateMath has already used up its attempts on these crossings, so control returns
            // to the previous equation for a different candidate.
            return std::nullopt;
        }
        UpdateSymbolMap(symbolMap, definition, *candidate);
        if (last) {
            return EquationStrings{std::move(*candidate)};
        }
        // The map is passed by copy, so what deeper equations write disappears when they fail.
        if (auto rest = GenerateEquations(equationIndex + 1, levelEquations, symbolMap)) {
            // `rest` starts at the following equation; inserting in front keeps string i with
            // equation i.
            rest->insert(rest->begin(), std::move(*candidate));
            return rest;
        }
    }
    return std::nullopt;
}

std::vector<MathGenerator::EquationParam> MathGenerator::GetEquationParams(
    const EquationDef& equationDef, const SymbolMap& symbolMap) {
    std::vector<EquationParam> params;
    if (symbolMap.Empty()) {
        return params;
    }
    // The string's length is unknown until its values are drawn, so a fixed number of cells is
    // checked; GenerateMath ignores crossings past the end.
    for (int32_t i = 0; i < MAX_EQUATION_LENGTH; ++i) {
        if (const std::optional<char> symbol = symbolMap.Get(equationDef.CellOf(i))) {
            params.push_back(EquationParam{i, *symbol});
        }
    }
    return params;
}

void MathGenerator::UpdateSymbolMap(SymbolMap& symbolMap, const EquationDef& equationDef,
                                    std::string_view generatedMath) {
    for (size_t i = 0; i < generatedMath.size(); ++i) {
        symbolMap.Set(equationDef.CellOf(static_cast<int32_t>(i)), generatedMath[i]);
    }
}

std::optional<std::string> MathGenerator::GenerateMath(
    const std::vector<std::unique_ptr<MathDef>>& mathDefs,
    const std::vector<EquationParam>& equationParams) {
    if (mathDefs.empty()) {
        return std::nullopt;
    }
    // The template is drawn once for all the attempts below; another can be chosen only when the
    // caller calls again.
    const int chosen = platform::Random::Range(0, static_cast<int>(mathDefs.size()));
    const MathDef& mathDef = *mathDefs[static_cast<size_t>(chosen)];
    for (int32_t attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        if (auto math = GenerateMath(mathDef, equationParams)) {
            return math;
        }
    }
    return std::nullopt;
}

// Fills the template and its solution in step. For "a+b=x" with a = 12 and a crossing '5' at index
// 3, the template becomes "12+b=x", index 3 holds b, so b is 5 and x is 17: "12+5=17". With a = 7
// it becomes "7+b=x", index 3 holds '=', b stays random and the final check rejects the string.
std::optional<std::string> MathGenerator::GenerateMath(
    const MathDef& mathDef, const std::vector<EquationParam>& equationParams) {
    std::string t = mathDef.template_;
    std::string s = mathDef.solution;
    std::string value;
    for (const auto& [name, range] : mathDef.variablesDefinitions) {
        if (name.empty()) {
            continue;
        }
        const char letter = name[0];
        // Summed in 64 bits so that no range can overflow; the catalogue's are tiny.
        const int64_t last = std::min<int64_t>(int64_t{range.first} + range.count,
                                               std::numeric_limits<int32_t>::max());
        // `last` is exclusive: first 1 and count 9 give 10, so 1 to 9 are drawn.
        value = std::to_string(platform::Random::Range(range.first, static_cast<int>(last)));
        // Crossings are matched against the template as it stands now: an earlier value of
        // several digits shifts the letters behind it.
        bool crossed = false;
        for (const EquationParam& param : equationParams) {
            if (param.index >= 0 && static_cast<size_t>(param.index) < t.size() &&
                t[static_cast<size_t>(param.index)] == letter) {
                // The crossing's character becomes the whole value, a single digit, so the
                // letter's position does not move.
                value.assign(1, param.symbol);
                crossed = true;
            }
        }
        // A non-digit crossing (only a layout outside the catalogue makes one) would turn the
        // solution into nonsense: treat it as a missed attempt instead.
        if (crossed && !IsDigit(value[0])) {
            return std::nullopt;
        }
        ReplaceAll(t, letter, value);
        ReplaceAll(s, letter, value);
    }
    const int32_t x = ComputeMath(s);
    // A negative x, such as -2 from 3-5, is an ordinary miss and is retried, whereas an exception
    // from ComputeMath ends the generation.
    if (x < 0) {
        return std::nullopt;
    }
    ReplaceAll(t, 'x', std::to_string(x));
    // Catches what the loop above cannot steer: crossings on operators, on '=' and on the digits
    // of x.
    for (const EquationParam& param : equationParams) {
        // A crossing past the end lies in a cell this equation does not cover.
        if (param.index >= 0 && static_cast<size_t>(param.index) < t.size() &&
            t[static_cast<size_t>(param.index)] != param.symbol) {
            return std::nullopt;
        }
    }
    return t;
}

int32_t MathGenerator::ComputeMath(std::string_view math) {
    const platform::ExpressionResult result = platform::ExpressionEvaluator::Evaluate(math);
    // IsInteger comes first so that the numerator is read only for a whole number, and the bounds
    // are checked before the narrowing cast.
    if (!result.IsInteger() || result.number.numerator < std::numeric_limits<int32_t>::min() ||
        result.number.numerator > std::numeric_limits<int32_t>::max()) {
        throw std::logic_error("MathGenerator::ComputeMath: \"" + std::string(math) +
                               "\" is not a whole 32-bit number (" +
                               (result.IsNumber() ? "fraction" : result.error) + ")");
    }
    return static_cast<int32_t>(result.number.numerator);
}

}  // namespace sumcross
