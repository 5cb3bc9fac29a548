// The expression evaluator on any text: never crashes, overflows or hangs, and its answer is
// consistent with itself.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/eval/ExpressionEvaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ExpressionResult result = platform::ExpressionEvaluator::Evaluate(text);
    if (result.IsNumber()) {
        fuzzsupport::Require(result.number.denominator > 0, "a denominator that is not positive");
        fuzzsupport::Require(text.find('=') == std::string_view::npos,
                             "a number from a comparison");
    }
    if (result.IsBoolean()) {
        fuzzsupport::Require(text.find('=') != std::string_view::npos, "a boolean without '='");
    }
    // The same text gives the same answer.
    const platform::ExpressionResult again = platform::ExpressionEvaluator::Evaluate(text);
    fuzzsupport::Require(again.kind == result.kind && again.boolean == result.boolean &&
                             again.number == result.number,
                         "two answers for one text");
    return 0;
}
