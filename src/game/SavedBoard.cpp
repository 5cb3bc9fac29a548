#include "game/SavedBoard.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "game/EquationDef.h"
#include "game/LevelDef.h"
#include "game/MathDef.h"
#include "game/MathGenerator.h"
#include "game/UserData.h"
#include "platform/core/Log.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return c >= 'a' && c <= 'z';
}

size_t DigitsOf(int64_t value) {
    size_t digits = 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

// The values a template's letter can take, as a closed interval. Summed and multiplied in
// 64 bits with saturation, so no template can overflow the bound.
struct Interval {
    int64_t low = 0;
    int64_t high = 0;
};

constexpr int64_t BOUND = std::numeric_limits<int32_t>::max();

int64_t Clamp(int64_t v) {
    return std::clamp<int64_t>(v, -BOUND, BOUND);
}

Interval Combine(Interval a, Interval b, char op) {
    switch (op) {
        case '+':
            return {Clamp(a.low + b.low), Clamp(a.high + b.high)};
        case '-':
            return {Clamp(a.low - b.high), Clamp(a.high - b.low)};
        default: {  // '*'; the operands are within 32 bits, so products fit in 64
            const int64_t p[] = {a.low * b.low, a.low * b.high, a.high * b.low, a.high * b.high};
            return {Clamp(*std::min_element(p, p + 4)), Clamp(*std::max_element(p, p + 4))};
        }
    }
}

Interval RangeOf(const MathDef& def, char letter) {
    for (const auto& [name, range] : def.variablesDefinitions) {
        if (!name.empty() && name[0] == letter) {
            const int64_t last = int64_t{range.first} + std::max(range.count, 1) - 1;
            return {Clamp(range.first), Clamp(last)};
        }
    }
    return {-BOUND, BOUND};  // a letter without a range: anything within 32 bits
}

// The values of x: the solution evaluated on intervals, with the usual precedence. A division
// or anything unexpected widens it to all 32-bit values; x is never negative (the generator
// drops such draws).
Interval RangeOfResult(const MathDef& def) {
    const std::string& s = def.solution;
    Interval sum{0, 0};
    Interval term{1, 1};
    char sumOp = '+';
    for (size_t i = 0; i <= s.size(); ++i) {
        const char c = i < s.size() ? s[i] : '+';
        Interval factor;
        if (IsLetter(c)) {
            factor = RangeOf(def, c);
        } else if (IsDigit(c)) {
            int64_t v = 0;
            while (i < s.size() && IsDigit(s[i]) && v < BOUND) {
                v = v * 10 + (s[i++] - '0');
            }
            --i;
            factor = {Clamp(v), Clamp(v)};
        } else if (c == '*') {
            continue;
        } else if (c == '+' || c == '-') {
            sum = Combine(sum, term, sumOp);
            sumOp = c;
            term = {1, 1};
            continue;
        } else {
            return {0, BOUND};
        }
        term = Combine(term, factor, '*');
    }
    return {std::max<int64_t>(sum.low, 0), std::max<int64_t>(sum.high, 0)};
}

// Fewest and most digits a letter of the template stands for.
struct DigitCount {
    size_t least = 1;
    size_t most = 1;
};

DigitCount DigitsOfLetter(const MathDef& def, char letter) {
    const Interval range = letter == 'x' ? RangeOfResult(def) : RangeOf(def, letter);
    if (range.low <= 0 && range.high >= 0) {
        return {1, std::max(DigitsOf(range.low), DigitsOf(range.high))};
    }
    const size_t a = DigitsOf(range.low);
    const size_t b = DigitsOf(range.high);
    return {std::min(a, b), std::max(a, b)};
}

size_t MaxLength(const MathDef& def) {
    size_t length = 0;
    for (char c : def.template_) {
        length += IsLetter(c) ? DigitsOfLetter(def, c).most : 1;
    }
    return length;
}

// True when `s` is what `def` can produce: its operators in place, each letter a number
// without leading zeros of as many digits as the letter's range allows. Negative ranges would
// print a sign; no template has them, and such a string is refused like any other misfit.
bool HasShapeOf(const MathDef& def, std::string_view s) {
    size_t at = 0;
    for (char t : def.template_) {
        if (!IsLetter(t)) {
            if (at >= s.size() || s[at] != t) {
                return false;
            }
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < s.size() && IsDigit(s[at])) {
            ++at;
        }
        const size_t digits = at - start;
        const DigitCount allowed = DigitsOfLetter(def, t);
        if (digits < allowed.least || digits > allowed.most || (digits > 1 && s[start] == '0')) {
            return false;
        }
    }
    return at == s.size();
}

}  // namespace

size_t SavedBoard::MaxEquationLength(const EquationDef& equation) {
    if (equation.mathDefs.empty()) {
        // Hand-made layouts without templates: any true equation the generator's crossing
        // search could see.
        return static_cast<size_t>(MathGenerator::MAX_EQUATION_LENGTH);
    }
    size_t longest = 0;
    for (const auto& def : equation.mathDefs) {
        longest = std::max(longest, MaxLength(*def));
    }
    return longest;
}

size_t SavedBoard::MaxSaveLength(const LevelDef& level) {
    size_t length = std::string_view(R"({"equationStrings":[]})").size();
    for (const EquationDef& equation : level.equations) {
        length += MaxEquationLength(equation) + 3;  // two quotes and a comma
    }
    return length;
}

platform::Status SavedBoard::Check(const LevelDef& level, const std::vector<std::string>& strings) {
    if (strings.size() != level.equations.size()) {
        return platform::Status::Error("it holds " + std::to_string(strings.size()) +
                                       " equations, the level has " +
                                       std::to_string(level.equations.size()));
    }
    std::unordered_map<GridCell, char> cells;
    for (size_t i = 0; i < strings.size(); ++i) {
        const std::string& s = strings[i];
        const EquationDef& equation = level.equations[i];
        const size_t longest = MaxEquationLength(equation);
        if (s.size() > longest) {
            return platform::Status::Error(
                "equation " + std::to_string(i + 1) + " is " + std::to_string(s.size()) +
                " characters long, more than the level's " + std::to_string(longest));
        }
        if (!equation.mathDefs.empty() &&
            std::none_of(equation.mathDefs.begin(), equation.mathDefs.end(),
                         [&](const auto& def) { return HasShapeOf(*def, s); })) {
            return platform::Status::Error(platform::QuoteForLog(s) +
                                           " does not fit the level's equations");
        }
        if (!platform::ExpressionEvaluator::Evaluate(s).IsTrue()) {
            return platform::Status::Error(platform::QuoteForLog(s) + " is not a true equation");
        }
        for (size_t j = 0; j < s.size(); ++j) {
            const auto [it, added] = cells.emplace(equation.CellOf(static_cast<int32_t>(j)), s[j]);
            if (!added && it->second != s[j]) {
                return platform::Status::Error("its equations disagree where they cross");
            }
        }
    }
    return platform::Status::Ok();
}

std::optional<std::vector<std::string>> SavedBoard::Load(const LevelDef& level) {
    const std::string text = UserData::GetGameSaveText(UserData::GetCurrentLevel());
    if (text.empty()) {
        return std::nullopt;
    }
    auto refuse = [&](const std::string& why) -> std::optional<std::vector<std::string>> {
        platform::LogWarning("Stored board of level " + platform::QuoteForLog(level.levelId) +
                             " is not used: " + why + "; a new board replaces it");
        return std::nullopt;
    };
    const size_t longest = MaxSaveLength(level);
    if (text.size() > longest) {
        return refuse("it is " + std::to_string(text.size()) +
                      " bytes long, more than any board of the level (" + std::to_string(longest) +
                      ")");
    }
    const platform::Result<GameSave> save = GameSave::FromJson(text);
    if (!save) {
        return refuse("it cannot be read (" + save.error() + ")");
    }
    if (!save->equationStrings) {
        return std::nullopt;  // a save without an array means a new board, as for no save
    }
    if (const platform::Status playable = Check(level, *save->equationStrings); !playable) {
        return refuse(playable.message());
    }
    return save->equationStrings;
}

}  // namespace sumcross
