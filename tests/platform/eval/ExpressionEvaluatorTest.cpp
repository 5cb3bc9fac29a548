/*
 * Checks ExpressionEvaluator::Evaluate with a table of exact results, a few error messages
 * compared word for word, and 50000 random texts. Table rows are built by small helpers, one for
 * each kind of result, and a single loop compares the fields that matter for that kind. The random
 * test has no expected values: it holds the evaluator against WellFormed, a second statement of
 * the grammar, and against itself, by joining a text to its own value with '='.
 */
#include "TestSeed.h"
#include "platform/eval/ExpressionEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>

namespace {

using platform::ExpressionEvaluator;
using platform::ExpressionResult;
using Kind = ExpressionResult::Kind;

// Just the fields belonging to kind are compared; the others keep their defaults.
struct Case {
    const char* text;
    Kind kind;
    int64_t numerator = 0;  // number cases
    int64_t denominator = 1;
    bool boolean = false;  // boolean cases
};

// The quotient must be given in lowest terms with the sign on the numerator, since both parts are
// compared exactly: 1-7/2 is -5 over 2.
Case Number(const char* text, int64_t numerator, int64_t denominator = 1) {
    return {text, Kind::Number, numerator, denominator};
}
Case Boolean(const char* text, bool value) {
    return {text, Kind::Boolean, 0, 1, value};
}
Case Syntax(const char* text) {
    return {text, Kind::SyntaxError};
}
// For text that follows the grammar but has no result. As with syntax errors the row names no
// message; the loop just requires that there is one.
Case Failure(const char* text) {
    return {text, Kind::EvaluationError};
}

// Kinds are compared by name so that a failed check prints words instead of a bare enum value.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Number:
            return "number";
        case Kind::Boolean:
            return "boolean";
        case Kind::SyntaxError:
            return "syntax error";
        case Kind::EvaluationError:
            return "evaluation error";
    }
    // Reached just for a value outside the enumerators. With no default label, a compiler can warn
    // when a new kind is not handled above.
    return "?";
}

TEST(ExpressionEvaluator, TableOfCases) {
    // Quotients stay exact: 7/3*3 is 7, where integer division would give 6. The overflow rows sit
    // close to the 64-bit limits: 0-9223372036854775807-2 is one below the smallest value,
    // 3037000500 squared is just above the largest, and in 1/9223372036854775807/2 it is the
    // denominator that no longer fits.
    const Case cases[] = {
        // Numbers: precedence, left to right, exact quotients.
        Number("0", 0),
        Number("42", 42),
        Number("05", 5),
        Number("2+3*4", 14),
        Number("2*3+4", 10),
        Number("10-4-3", 3),
        Number("5-9", -4),
        Number("8/4/2", 1),
        Number("7/2", 7, 2),
        Number("6/4", 3, 2),
        Number("1-7/2", -5, 2),
        Number("7/3*3", 7),
        Number("9223372036854775807", INT64_MAX),
        // Comparisons.
        Boolean("8+4=12", true),
        Boolean("2+7=5+4", true),
        Boolean("9+3=2+10", true),
        Boolean("7/3*3=7", true),
        Boolean("7/2=3", false),
        Boolean("8/2=4", true),
        Boolean("1/3+1/6=1/2", true),
        Boolean("3-5=0-2", true),
        Boolean("12=21", false),
        Boolean("0=00", true),
        // Syntax errors: anything outside digits and the five operators in alternation.
        Syntax(""),
        Syntax("="),
        Syntax("+"),
        Syntax("1==1"),
        Syntax("/5"),
        Syntax("-5"),
        Syntax("5+"),
        Syntax("5+=3"),
        Syntax("=5"),
        Syntax("5="),
        Syntax("1 +1"),
        Syntax("2x3"),
        Syntax("(1)"),
        Syntax("1+1=2a"),
        Syntax("5/0+"),  // a syntax error wins over the division by zero before it
        Syntax("99999999999999999999+"),
        // Evaluation errors: well formed but not computable.
        Failure("5/0"),
        Failure("5/0=1"),
        Failure("0/0"),
        Failure("1=1=1"),
        Failure("2+2=4=4"),
        Failure("99999999999*99999999999=1"),
        Failure("9223372036854775808"),
        Failure("99999999999999999999999999"),
        Failure("9223372036854775807+1"),
        Failure("0-9223372036854775807-2"),
        Failure("3037000500*3037000500"),
        Failure("1/9223372036854775807/2"),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        const ExpressionResult result = ExpressionEvaluator::Evaluate(c.text);
        // Ends the test on a mismatch, because the other fields mean nothing for a wrong kind. The
        // std::string on one side makes this compare characters and not pointers.
        ASSERT_EQ(KindName(result.kind), std::string(KindName(c.kind))) << result.error;
        if (c.kind == Kind::Number) {
            EXPECT_EQ(result.number.numerator, c.numerator);
            EXPECT_EQ(result.number.denominator, c.denominator);
            // Depends on the quotient being reduced: 8/4/2 counts as an integer because its
            // denominator comes down to 1.
            EXPECT_EQ(result.IsInteger(), c.denominator == 1);
        } else if (c.kind == Kind::Boolean) {
            EXPECT_EQ(result.boolean, c.boolean);
            EXPECT_EQ(result.IsTrue(), c.boolean);
            EXPECT_FALSE(result.IsInteger());
        } else {
            EXPECT_STRNE(result.error, "");
            // A failed evaluation must not pass for a true equation, so a caller may test IsTrue()
            // without looking at the kind first.
            EXPECT_FALSE(result.IsTrue());
        }
    }
}

TEST(ExpressionEvaluator, ErrorMessagesTellTheCausesApart) {
    EXPECT_STREQ(ExpressionEvaluator::Evaluate("5/0").error, "division by zero");
    EXPECT_STREQ(ExpressionEvaluator::Evaluate("1=1=1").error, "more than one '='");
    EXPECT_STREQ(ExpressionEvaluator::Evaluate("99999999999999999999").error, "number too large");
    // 4611686018427387904 is 2 to the power 62, so both operands fit and just the product, one
    // above the largest value, does not. That separates this message from the one for a number too
    // large to read.
    EXPECT_STREQ(ExpressionEvaluator::Evaluate("4611686018427387904*2").error,
                 "arithmetic overflow");
}

// Independent statement of the grammar: numbers and operators alternate, numbers at both ends.
bool WellFormed(const std::string& text) {
    // Starting with true is what refuses a leading operator, so "-5" is not a negative number.
    bool expectNumber = true;
    // The header has no increment: each pass steps over a whole run of digits or over one
    // operator.
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (expectNumber) {
            if (c < '0' || c > '9') {
                return false;
            }
            // The run may have any length and may begin with zeros; a number too large to hold is
            // still well formed and fails later, in evaluation.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                ++i;
            }
            expectNumber = false;
        } else {
            // '=' is treated like the other operators, so "1=1=1" passes here and the number of
            // equals signs is left to evaluation.
            if (c != '+' && c != '-' && c != '*' && c != '/' && c != '=') {
                return false;
            }
            ++i;
            expectNumber = true;
        }
    }
    // Still waiting for a number means the text was empty or ended in an operator, as in "5+".
    return !expectNumber;
}

// Random texts over the tile alphabet (and a few strangers), run under the sanitizers in CI.
TEST(ExpressionEvaluator, RandomTextsKeepTheContracts) {
    const uint64_t seed = testsupport::TestSeed(std::random_device{}());
    // Puts the seed into each failure message, so it is known which random sequence led there.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 engine(seed);
    // The first 25 characters are legal, with the digits in twice so that 20 of the 25 are digits
    // and more texts come out well formed. The three strangers must stay at the end.
    const std::string alphabet = "0123456789+-*/=0123456789 x(";
    std::uniform_int_distribution<size_t> lengthOf(0, 30);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> strangers(0, 9);
    for (int round = 0; round < 50000; ++round) {
        std::string text;
        const size_t length = lengthOf(engine);
        // About one round in ten may use the strangers. In the others the modulo below folds
        // indices 25, 26 and 27 back onto the digits 0, 1 and 2.
        const size_t alphabetSize = strangers(engine) == 0 ? alphabet.size() : 25;
        for (size_t i = 0; i < length; ++i) {
            text += alphabet[pick(engine) % alphabetSize];
        }
        const ExpressionResult result = ExpressionEvaluator::Evaluate(text);
        // Checked in both directions: nothing malformed gets through, and nothing well formed is
        // called a syntax error.
        ASSERT_EQ(result.IsSyntaxError(), !WellFormed(text)) << "text \"" << text << "\"";
        const auto equalsSigns = std::count(text.begin(), text.end(), '=');
        if (result.IsNumber()) {
            ASSERT_EQ(equalsSigns, 0) << text;
            ASSERT_GT(result.number.denominator, 0) << text;
            // Lowest terms. Zero is covered too: gcd(0, d) is d, so zero has to be stored as 0
            // over 1.
            ASSERT_EQ(std::gcd(result.number.numerator, result.number.denominator), 1) << text;
            // Every computable expression equals itself and its own value.
            ASSERT_TRUE(ExpressionEvaluator::Evaluate(text + "=" + text).IsTrue()) << text;
            // A negative value is left out because its text would begin with '-', which the
            // grammar refuses, and a fraction because it is not a single number.
            if (result.IsInteger() && result.number.numerator >= 0) {
                const std::string value = std::to_string(result.number.numerator);
                ASSERT_TRUE(ExpressionEvaluator::Evaluate(text + "=" + value).IsTrue()) << text;
            }
        } else if (result.IsBoolean()) {
            ASSERT_EQ(equalsSigns, 1) << text;
        } else if (!result.IsSyntaxError() && equalsSigns < 2) {
            ASSERT_TRUE(result.IsEvaluationError()) << text;
        }
        // Holds whatever else is wrong in the text: with two or more equals signs there is no
        // number or boolean to return.
        if (WellFormed(text) && equalsSigns >= 2) {
            ASSERT_TRUE(result.IsEvaluationError()) << text;
        }
    }
}

}  // namespace
