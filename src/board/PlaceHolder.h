#pragma once
// A cell of the puzzle grid: holds at most one linked tile.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sumcross {

class MathObject;

class PlaceHolder final : public platform::Component {
public:
    /// The tile linked into this cell, or null.
    platform::Ref<MathObject> linkedMathObject;
};

}  // namespace sumcross
