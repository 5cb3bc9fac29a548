/*
 * Evaluates integer arithmetic with + - * / and at most one '=' in exact fractions, in one
 * left-to-right pass. Run parses each side with ParseExpression, which calls ParseTerm, which
 * calls ParseNumber, so * and / bind tighter than + and -. These methods advance the shared
 * position_ and return false only for a syntax error; arithmetic errors go into evaluationError_
 * while parsing continues. That state belongs to one text, so Evaluate makes a new Parser for each
 * call.
 */
#include "platform/eval/ExpressionEvaluator.h"

#include <limits>

namespace platform {

namespace {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UWide;

constexpr int64_t LARGEST = std::numeric_limits<int64_t>::max();

// Euclid's algorithm; Gcd(0, d) returns d, so Normalise reduces a zero numerator to 0/1.
UWide Gcd(UWide a, UWide b) {
    while (b != 0) {
        const UWide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Normalises numerator/denominator (denominator != 0); false when the reduced fraction leaves
// the int64 range. Every product of two int64 values fits in 127 bits, so callers can form
// their operands in Wide without overflow.
bool Normalise(Wide numerator, Wide denominator, Rational& out) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    UWide n = negative ? static_cast<UWide>(-numerator) : static_cast<UWide>(numerator);
    UWide d = static_cast<UWide>(denominator);
    const UWide g = Gcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    // Both parts are held to the largest int64_t, so the negation below cannot overflow; the
    // smallest int64_t counts as out of range. On failure `out` keeps its old value.
    if (n > static_cast<UWide>(LARGEST) || d > static_cast<UWide>(LARGEST)) {
        return false;
    }
    out.numerator = negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
    out.denominator = static_cast<int64_t>(d);
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive descent over the grammar of the header. Parsing goes on after an evaluation error
// so that a later syntax error is still reported as such.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    ExpressionResult Run() {
        ExpressionResult result;
        Rational left;
        int comparisons = 0;
        bool equal = false;
        if (!ParseExpression(left)) {
            return Syntax();
        }
        while (Peek() == '=') {
            ++position_;
            Rational right;
            if (!ParseExpression(right)) {
                return Syntax();
            }
            ++comparisons;
            // Reduced fractions give equal values the same parts: 2/4=1/2 compares 1/2 with 1/2.
            // After a second '=' this outcome is dropped, as Run reports an error instead.
            equal = left == right;
        }
        // Parsing stops at the first character no rule accepts, a space included, so leftovers are
        // a syntax error. Testing this before evaluationError_ gives syntax errors precedence:
        // "1/0)" reports the bracket, not the division.
        if (position_ != text_.size()) {
            syntaxError_ = IsDigit(Peek()) ? "unexpected digit" : "unexpected character";
            return Syntax();
        }
        if (comparisons > 1 && evaluationError_ == nullptr) {
            evaluationError_ = "more than one '='";
        }
        if (evaluationError_ != nullptr) {
            result.kind = ExpressionResult::Kind::EvaluationError;
            result.error = evaluationError_;
            return result;
        }
        if (comparisons == 1) {
            result.kind = ExpressionResult::Kind::Boolean;
            result.boolean = equal;
        } else {
            result.kind = ExpressionResult::Kind::Number;
            result.number = left;
        }
        return result;
    }

private:
    // The '\0' returned at the end matches no digit or operator; one embedded in the text is still
    // caught by Run's position check.
    char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

    ExpressionResult Syntax() const {
        ExpressionResult result;
        result.kind = ExpressionResult::Kind::SyntaxError;
        result.error = syntaxError_ != nullptr ? syntaxError_ : "syntax error";
        return result;
    }

    // Keeps the earliest message: 1/0+2/0 fails once, at the first division.
    void Fail(const char* message) {
        if (evaluationError_ == nullptr) {
            evaluationError_ = message;
        }
    }

    bool ParseNumber(Rational& out) {
        if (!IsDigit(Peek())) {
            syntaxError_ = position_ < text_.size() ? "expected a number" : "unexpected end";
            return false;
        }
        int64_t value = 0;
        bool overflow = false;
        while (IsDigit(Peek())) {
            const int digit = text_[position_] - '0';
            // After an overflow the remaining digits are still consumed but no longer computed, so
            // parsing goes on behind the whole number with 0 as its value.
            if (!overflow && (__builtin_mul_overflow(value, int64_t{10}, &value) ||
                              __builtin_add_overflow(value, int64_t{digit}, &value))) {
                overflow = true;
            }
            ++position_;
        }
        if (overflow) {
            Fail("number too large");
        }
        out = Rational{overflow ? 0 : value, 1};
        return true;
    }

    bool ParseTerm(Rational& out) {
        if (!ParseNumber(out)) {
            return false;
        }
        while (Peek() == '*' || Peek() == '/') {
            const char op = text_[position_++];
            Rational right;
            if (!ParseNumber(right)) {
                return false;
            }
            // Once an error is recorded, operands are parsed but not computed, so the 0 left by an
            // oversized number never enters the arithmetic.
            if (evaluationError_ != nullptr) {
                continue;
            }
            Wide numerator = 0;
            Wide denominator = 1;
            if (op == '*') {
                numerator = Wide{out.numerator} * right.numerator;
                denominator = Wide{out.denominator} * right.denominator;
            } else if (right.numerator == 0) {
                Fail("division by zero");
                continue;
            } else {
                // Multiplies by the reciprocal: 6/4 forms 6*1 over 1*4, which Normalise reduces to
                // 3/2.
                numerator = Wide{out.numerator} * right.denominator;
                denominator = Wide{out.denominator} * right.numerator;
            }
            if (!Normalise(numerator, denominator, out)) {
                Fail("arithmetic overflow");
            }
        }
        return true;
    }

    bool ParseExpression(Rational& out) {
        if (!ParseTerm(out)) {
            return false;
        }
        // Folding each operand into `out` makes the operators left-associative: 8-3-2 becomes 5-2,
        // then 3.
        while (Peek() == '+' || Peek() == '-') {
            const char op = text_[position_++];
            Rational right;
            if (!ParseTerm(right)) {
                return false;
            }
            if (evaluationError_ != nullptr) {
                continue;
            }
            // Cross-multiplies to a common denominator: 1/2+1/3 gives 3 and 2 over 6, so 5/6. Each
            // product stays below 2^126 in size, so their sum or difference fits in Wide too.
            const Wide left = Wide{out.numerator} * right.denominator;
            const Wide other = Wide{right.numerator} * out.denominator;
            const Wide numerator = op == '+' ? left + other : left - other;
            if (!Normalise(numerator, Wide{out.denominator} * right.denominator, out)) {
                Fail("arithmetic overflow");
            }
        }
        return true;
    }

    std::string_view text_;
    size_t position_ = 0;
    const char* syntaxError_ = nullptr;
    const char* evaluationError_ = nullptr;
};

}  // namespace

ExpressionResult ExpressionEvaluator::Evaluate(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace platform
