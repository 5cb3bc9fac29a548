#pragma once
// Equations that teach nothing: both sides the same text ("3+4=3+4"), or the same operands
// under one commutative operator on both sides ("8+7=7+8", "2*3*4=4*3*2").

#include <string_view>

namespace sumcross {

/// True for a trivial equation as above; `text` holds one '='.
bool IsTrivialEquation(std::string_view text);

}  // namespace sumcross
