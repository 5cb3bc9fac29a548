#include "game/graded/TrivialEquation.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sumcross {

namespace {

// The operands of `side` when one operator joins them all ('+' or '*'; '\0' for a lone
// number), sorted; `op` is 'x' when operators are mixed or not commutative.
std::vector<std::string> Operands(std::string_view side, char& op) {
    op = '\0';
    std::vector<std::string> operands(1);
    for (char c : side) {
        if (c >= '0' && c <= '9') {
            operands.back() += c;
            continue;
        }
        op = (op == '\0' || op == c) && (c == '+' || c == '*') ? c : 'x';
        operands.emplace_back();
    }
    std::sort(operands.begin(), operands.end());
    return operands;
}

}  // namespace

bool IsTrivialEquation(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::string_view left = text.substr(0, equals);
    const std::string_view right = text.substr(equals + 1);
    if (left == right) {
        return true;
    }
    char leftOp = '\0';
    char rightOp = '\0';
    const std::vector<std::string> leftOperands = Operands(left, leftOp);
    const std::vector<std::string> rightOperands = Operands(right, rightOp);
    return leftOp != '\0' && leftOp != 'x' && leftOp == rightOp && leftOperands == rightOperands;
}

}  // namespace sumcross
