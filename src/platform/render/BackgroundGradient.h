#pragma once
// The frame's background: a vertical gradient behind everything. Put it on the main camera's
// object to give that scene its own background (the map may use a warmer variant); scenes
// without one get the default.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class BackgroundGradient : public Component {
public:
    static constexpr Color DefaultTop{0.05f, 0.28f, 0.38f, 1.0f};     // deep blue-teal
    static constexpr Color DefaultBottom{0.25f, 0.60f, 0.62f, 1.0f};  // lighter teal

    Color top = DefaultTop;
    Color bottom = DefaultBottom;
};

}  // namespace platform
