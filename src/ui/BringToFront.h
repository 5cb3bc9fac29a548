#pragma once
// Puts its object in front of its siblings each time the component is enabled.

#include "platform/core/Component.h"

namespace sumcross {

class BringToFront : public platform::Component {
public:
    void OnEnable() override;
};

}  // namespace sumcross
