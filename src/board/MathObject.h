#pragma once
// A tile: one loose character of the board, linked into at most one placeholder.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sumcross {

class PlaceHolder;

class MathObject final : public platform::Component {
public:
    /// The character of the equation string the tile stands for ('0'..'9', '+', '-', '*', '/',
    /// '='). Set by the board builder, or by the template for '*' and '/'.
    char MathSymbol = '\0';
    /// The placeholder the tile is linked to, or null.
    platform::Ref<PlaceHolder> linkedPlaceHolder;
};

}  // namespace sumcross
