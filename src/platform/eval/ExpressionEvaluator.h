#pragma once
// The expression evaluator: exact arithmetic on the text of an equation or an expression.
//
// Grammar (no spaces, no signs, no parentheses):
//   text       := expression ('=' expression)?
//   expression := term (('+' | '-') term)*
//   term       := number (('*' | '/') number)*
//   number     := digit+            (decimal; leading zeros are read as usual: "05" is 5)
// Multiplication and division bind tighter than addition and subtraction; otherwise left to
// right. Arithmetic is on exact fractions, so "7/2" is 7/2 and "7/3*3=7" is true.
//
// Errors: anything outside the grammar is a syntax error ("", "=", "1==1", "/5", "-5", "5+").
// A text that parses but cannot be computed is an evaluation error: division by zero, a number
// or an intermediate result beyond 64 bits, or a second comparison ("1=1=1"). A syntax error
// anywhere in the text wins over an evaluation error. No input crashes or overflows.

#include <cstdint>
#include <string_view>

namespace platform {

/// An exact fraction, always normalised: denominator > 0, no common factor, both within int64.
struct Rational {
    int64_t numerator = 0;
    int64_t denominator = 1;

    bool IsInteger() const { return denominator == 1; }
    bool operator==(const Rational&) const = default;
};

/// What an evaluation gave: a number, a boolean (from '='), or one of the two kinds of error.
struct ExpressionResult {
    enum class Kind { Number, Boolean, SyntaxError, EvaluationError };

    Kind kind = Kind::SyntaxError;
    Rational number;         ///< Valid when kind is Number.
    bool boolean = false;    ///< Valid when kind is Boolean.
    const char* error = "";  ///< A short static description when kind is an error.

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsBoolean() const { return kind == Kind::Boolean; }
    /// True only for a number whose value is a whole number.
    bool IsInteger() const { return IsNumber() && number.IsInteger(); }
    /// True only for the boolean value true: how a filled equation is judged.
    bool IsTrue() const { return IsBoolean() && boolean; }
    bool IsSyntaxError() const { return kind == Kind::SyntaxError; }
    bool IsEvaluationError() const { return kind == Kind::EvaluationError; }
};

class ExpressionEvaluator {
public:
    /// Evaluates `text` as described at the top of this header. Never throws.
    static ExpressionResult Evaluate(std::string_view text);
};

}  // namespace platform
