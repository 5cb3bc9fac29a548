/*
 * Makes one random equation per call, or none when the draw misses. A single roll picks the shape,
 * the left side or pair is drawn next, and its value then fixes the other side: the number itself
 * or, for a balanced equation, a second expression built to match it. Pairs with '-' or '/' are
 * built backwards from their answer, so they come out whole and positive. The finished text must
 * still pass the checks at the end.
 */
#include "game/graded/EquationDraw.h"

#include <vector>

#include "game/graded/TrivialEquation.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {

namespace {

// Values stay far inside 32 bits: at most three operands of a few hundred.
struct Expression {
    std::string text;
    int64_t value = 0;
};

char DrawOperator(BoardRandom& random, const EquationRecipe& recipe) {
    // Plus is there whatever the recipe says, so count is at least 1 when Index is called.
    char ops[4] = {'+'};
    int32_t count = 1;
    if (recipe.minus) {
        ops[count++] = '-';
    }
    if (recipe.times) {
        ops[count++] = '*';
    }
    if (recipe.divide) {
        ops[count++] = '/';
    }
    return ops[random.Index(count)];
}

std::string Text(int64_t value) {
    return std::to_string(value);
}

// "a op b" of one operator.
Expression DrawPair(BoardRandom& random, const EquationRecipe& recipe, char op) {
    const int32_t max = recipe.maxOperand;
    switch (op) {
        case '-': {
            // Starts from the answer: b = 4 and c = 3 give "7-4", worth 3. The first number can
            // therefore reach twice max.
            const int64_t b = random.Between(1, max);
            const int64_t c = random.Between(1, max);
            return {Text(b + c) + "-" + Text(b), c};
        }
        case '*': {
            int64_t a = random.Between(2, max);
            int64_t b = random.Between(2, recipe.maxFactor);
            if (random.Percent(50)) {
                std::swap(a, b);
            }
            return {Text(a) + "*" + Text(b), a * b};
        }
        case '/': {
            const int64_t b = random.Between(2, recipe.maxFactor);
            const int64_t q = random.Between(2, max);
            return {Text(b * q) + "/" + Text(b), q};
        }
        default: {
            const int64_t a = random.Between(1, max);
            const int64_t b = random.Between(1, max);
            return {Text(a) + "+" + Text(b), a + b};
        }
    }
}

// "a op b op c", precedence as the evaluator reads it; none when the value is not a whole
// number from 0 up.
std::optional<Expression> DrawTriple(BoardRandom& random, const EquationRecipe& recipe) {
    // A braced list is evaluated left to right, so the two operators are drawn in a fixed order.
    const char ops[2] = {DrawOperator(random, recipe), DrawOperator(random, recipe)};
    std::string text;
    int64_t divisor = 0;  // drawn with the number before a '/', so that it divides it
    for (int32_t i = 0; i < 3; ++i) {
        const char before = i == 0 ? '+' : ops[i - 1];
        const char after = i == 2 ? '+' : ops[i];
        int64_t operand = before == '/'   ? divisor
                          : before == '*' ? random.Between(2, recipe.maxFactor)
                                          : random.Between(1, recipe.maxOperand);
        if (after == '/') {
            // With 5 drawn and divisor 2 the text gets 10, and the next round writes the 2:
            // "10/2". Two divisions in a row can still leave a fraction: 5, 2 and 3 give "10/6/3",
            // which the check after the loop turns away.
            divisor = random.Between(2, recipe.maxFactor);
            operand *= divisor;
        }
        text += Text(operand);
        if (i < 2) {
            text += ops[i];
        }
    }
    const platform::ExpressionResult value = platform::ExpressionEvaluator::Evaluate(text);
    // Subtraction can also go below zero: "2-9+3" comes to -4.
    if (!value.IsInteger() || value.number.numerator < 0) {
        return std::nullopt;
    }
    return Expression{text, value.number.numerator};
}

// "c op d" worth `value`; none when `op` cannot make it.
std::optional<Expression> DrawPairOf(BoardRandom& random, const EquationRecipe& recipe, char op,
                                     int64_t value) {
    switch (op) {
        case '+': {
            if (value < 2) {
                return std::nullopt;
            }
            // Stops at value - 1 so that both addends are at least 1: 5 splits as 1+4 up to 4+1.
            const int64_t c = random.Between(1, static_cast<int32_t>(value - 1));
            return Expression{Text(c) + "+" + Text(value - c), value};
        }
        case '-': {
            const int64_t d = random.Between(1, recipe.maxOperand);
            return Expression{Text(value + d) + "-" + Text(d), value};
        }
        case '*': {
            std::vector<int64_t> factors;
            // Collects the smaller factor of each pair: 12 gives 2 and 3, for 2*6 and 3*4. A
            // prime, 1 or 0 has none, so the draw misses.
            for (int64_t f = 2; f * f <= value; ++f) {
                if (value % f == 0) {
                    factors.push_back(f);
                }
            }
            if (factors.empty()) {
                return std::nullopt;
            }
            int64_t c = factors[random.Index(static_cast<int32_t>(factors.size()))];
            int64_t d = value / c;
            if (random.Percent(50)) {
                std::swap(c, d);
            }
            return Expression{Text(c) + "*" + Text(d), value};
        }
        default: {
            if (value < 1) {
                return std::nullopt;
            }
            const int64_t d = random.Between(2, recipe.maxFactor);
            return Expression{Text(value * d) + "/" + Text(d), value};
        }
    }
}

}  // namespace

std::optional<std::string> DrawEquation(BoardRandom& random, const EquationRecipe& recipe) {
    std::string text;
    // The percentages share one roll: with 30 and 20, 0 to 29 gives a triple, 30 to 49 a balanced
    // equation and the rest a pair with its result.
    const int32_t shape = random.Between(0, 99);
    if (shape < recipe.threeOperandPercent) {
        const std::optional<Expression> left = DrawTriple(random, recipe);
        if (!left) {
            return std::nullopt;
        }
        text = left->text + "=" + Text(left->value);
    } else if (shape < recipe.threeOperandPercent + recipe.balancedPercent) {
        const Expression left = DrawPair(random, recipe, DrawOperator(random, recipe));
        const std::optional<Expression> right =
            DrawPairOf(random, recipe, DrawOperator(random, recipe), left.value);
        if (!right) {
            return std::nullopt;
        }
        text = left.text + "=" + right->text;
    } else {
        const Expression pair = DrawPair(random, recipe, DrawOperator(random, recipe));
        const bool resultFirst = random.Percent(recipe.resultFirstPercent);
        text =
            resultFirst ? Text(pair.value) + "=" + pair.text : pair.text + "=" + Text(pair.value);
    }
    // The length counts operators and '=' too. Evaluating the whole text makes the evaluator the
    // final judge of each shape, including pairs whose values were worked out here.
    if (static_cast<int32_t>(text.size()) > recipe.maxLength || IsTrivialEquation(text) ||
        !platform::ExpressionEvaluator::Evaluate(text).IsTrue()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace sumcross
