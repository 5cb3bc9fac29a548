// Every template class: its fields, and that generation draws exactly its ranges.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSeed.h"
#include "game/MathGenerator.h"
#include "levels/mathdefs/Add2MathDef.h"
#include "levels/mathdefs/Add3MathDef.h"
#include "levels/mathdefs/AddEqualAddSingleDigitsMathDef.h"
#include "levels/mathdefs/AddEqualTakeAwayMathDef.h"
#include "levels/mathdefs/AddSingleDigitsMathDef.h"
#include "levels/mathdefs/AddTakeAwayMathDef.h"
#include "levels/mathdefs/Divide2MathDef.h"
#include "levels/mathdefs/Multiply2MathDef.h"
#include "levels/mathdefs/TakeAway2MathDef.h"
#include "platform/core/Random.h"
#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {
namespace {

// Pairs each MathDef class with the template text, solution and variable ranges it should have,
// and tests both the stored fields and what MathGenerator makes of them. Cases builds the table
// that both tests walk, and each test makes its own definitions from it. For the generation test,
// ValuesOf turns a finished expression back into one number per letter, so that the lowest and
// highest draws can be compared with the declared ranges.
struct TemplateCase {
    const char* label;
    std::function<std::unique_ptr<MathDef>()> make;
    const char* templateText;
    const char* solution;
    MathDef::VariablesDefinitions variables;
};

// The lower bound is half the argument, rounded down, where a case derives it: 8 gives 4, 4 gives
// 2, and 7 gives 3. The solution is the template solved for x, so a+b=c+x becomes a+b-c.
std::vector<TemplateCase> Cases() {
    return {
        {"Add2(8)",
         [] { return std::make_unique<Add2MathDef>(8); },
         "a+b=x",
         "a+b",
         {{"a", {4, 8}}, {"b", {4, 8}}}},
        {"Add2(4)",
         [] { return std::make_unique<Add2MathDef>(4); },
         "a+b=x",
         "a+b",
         {{"a", {2, 4}}, {"b", {2, 4}}}},
        {"Add2(7)",
         [] { return std::make_unique<Add2MathDef>(7); },
         "a+b=x",
         "a+b",
         {{"a", {3, 7}}, {"b", {3, 7}}}},
        {"AddSingleDigits",
         [] { return std::make_unique<AddSingleDigitsMathDef>(); },
         "a+b=x",
         "a+b",
         {{"a", {1, 9}}, {"b", {1, 9}}}},
        {"AddEqualAddSingleDigits",
         [] { return std::make_unique<AddEqualAddSingleDigitsMathDef>(); },
         "a+b=c+x",
         "a+b-c",
         {{"a", {1, 9}}, {"b", {1, 9}}, {"c", {1, 9}}}},
        {"Add3(8)",
         [] { return std::make_unique<Add3MathDef>(8); },
         "a+b+c=x",
         "a+b+c",
         {{"a", {4, 8}}, {"b", {4, 8}}, {"c", {4, 8}}}},
        {"AddTakeAway(8)",
         [] { return std::make_unique<AddTakeAwayMathDef>(8); },
         "x-a+b=c",
         "a-b+c",
         {{"a", {4, 8}}, {"b", {1, 8}}, {"c", {4, 8}}}},
        {"AddEqualTakeAway(8)",
         [] { return std::make_unique<AddEqualTakeAwayMathDef>(8); },
         "x-a=b+c",
         "a+b+c",
         {{"a", {1, 8}}, {"b", {1, 8}}, {"c", {1, 8}}}},
        {"TakeAway2(16)",
         [] { return std::make_unique<TakeAway2MathDef>(16); },
         "x-a=b",
         "a+b",
         {{"a", {8, 16}}, {"b", {1, 16}}}},
        {"Multiply2(8)",
         [] { return std::make_unique<Multiply2MathDef>(8); },
         "a*b=x",
         "a*b",
         {{"a", {4, 8}}, {"b", {1, 8}}}},
        {"Divide2(8)",
         [] { return std::make_unique<Divide2MathDef>(8); },
         "x/a=b",
         "a*b",
         {{"a", {4, 8}}, {"b", {1, 8}}}},
    };
}

// Reads the numbers of a generated string back into the template's letters, in order.
std::map<char, int> ValuesOf(const std::string& templateText, const std::string& math) {
    std::vector<int> numbers;
    for (size_t i = 0; i < math.size();) {
        if (math[i] < '0' || math[i] > '9') {
            ++i;
            continue;
        }
        // Takes a whole run of digits, so numbers of several digits stay together. With the
        // template a+b=x, the text 4+11=15 yields 4, 11 and 15, and therefore a=4, b=11, x=15.
        size_t end = i;
        while (end < math.size() && math[end] >= '0' && math[end] <= '9') {
            ++end;
        }
        numbers.push_back(std::stoi(math.substr(i, end - i)));
        i = end;
    }
    std::map<char, int> values;
    size_t next = 0;
    for (const char c : templateText) {
        // When there are fewer numbers than letters, the remaining letters get no entry, and the
        // caller notices this by the size of the map.
        if (c >= 'a' && c <= 'z' && next < numbers.size()) {
            values[c] = numbers[next++];
        }
    }
    return values;
}

TEST(MathDefs, FieldsOfEveryTemplate) {
    for (const TemplateCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<MathDef> mathDef = c.make();
        EXPECT_EQ(mathDef->template_, c.templateText);
        EXPECT_EQ(mathDef->solution, c.solution);
        EXPECT_EQ(mathDef->variablesDefinitions, c.variables);
    }
}

TEST(MathDefs, GeneratedValuesSpanExactlyTheRangesAndXIsNeverNegative) {
    // A fixed seed makes the draws repeatable, so the range checks cannot fail by chance from run
    // to run. The cases share one random sequence, so adding or moving a case changes the draws of
    // those after it.
    testsupport::SeedRandom(2024);
    for (const TemplateCase& c : Cases()) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<MathDef> mathDef = c.make();
        std::map<char, std::pair<int, int>> seen;  // letter -> (lowest, highest)
        int generated = 0;
        for (int i = 0; i < 4000; ++i) {
            const std::optional<std::string> math = MathGenerator::GenerateMath(*mathDef, {});
            // A draw may yield no expression. Such tries are skipped, and the count after the loop
            // makes sure enough remain for the range checks to mean something.
            if (!math) {
                continue;
            }
            ++generated;
            ASSERT_TRUE(platform::ExpressionEvaluator::Evaluate(*math).IsTrue()) << *math;
            const std::map<char, int> values = ValuesOf(c.templateText, *math);
            // One more than the declared variables, because x appears in the template but has no
            // range of its own.
            ASSERT_EQ(values.size(), c.variables.size() + 1) << *math;
            ASSERT_GE(values.at('x'), 0) << *math;
            for (const auto& [letter, value] : values) {
                // The first value of a letter becomes both its lowest and highest; later ones
                // widen the pair.
                auto [it, fresh] = seen.try_emplace(letter, value, value);
                it->second.first = std::min(it->second.first, value);
                it->second.second = std::max(it->second.second, value);
            }
        }
        ASSERT_GT(generated, 1000);
        for (const auto& [name, range] : c.variables) {
            EXPECT_EQ(seen.at(name[0]).first, range.first) << "variable " << name;
            // The range holds a start and a count, not an end: first 1 with count 9 ends at 9, but
            // first 4 with count 8 would end at 11. Names are single letters, so name[0] is the
            // key.
            EXPECT_EQ(seen.at(name[0]).second, range.first + range.count - 1)
                << "variable " << name;
        }
    }
}

}  // namespace
}  // namespace sumcross
