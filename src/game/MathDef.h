#pragma once
// An equation template: the shape of an equation with one-letter variables, the expression
// that computes its result x, and the range of every variable. Template classes derive from it
// and fill the fields in their constructors.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sumcross {

/// The values first, first + 1, ..., first + count - 1, each equally likely.
struct VariableRange {
    int32_t first = 0;
    int32_t count = 0;

    bool operator==(const VariableRange&) const = default;
};

class MathDef {
public:
    /// Variables in the order in which they were added; the generator draws them in this order.
    using VariablesDefinitions = std::vector<std::pair<std::string, VariableRange>>;

    MathDef() = default;
    virtual ~MathDef() = default;

    /// Shape of the equation string, variables by letter and the result as 'x', e.g. "a+b=x".
    /// (The trailing underscore only avoids the C++ keyword.)
    std::string template_;
    /// Expression over the variables whose value is x, e.g. "a+b".
    std::string solution;
    /// One entry per variable letter ("a", "b", "c"); x is never a key.
    VariablesDefinitions variablesDefinitions;
};

}  // namespace sumcross
