#pragma once
// A cell's outline shows only while the cell is empty: a placed tile lies flat in it with no
// ring around it, so placed and loose tiles never look alike.

#include "platform/core/Component.h"

namespace sumcross::content {

class CellOutline : public platform::Component {
public:
    void Update() override;
};

}  // namespace sumcross::content
