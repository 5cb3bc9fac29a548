#pragma once
// Keeps a scene in the current look: when the theme changes it repaints every Painted part of
// the scene from the new look's table. Parts made later are painted in the current look as they
// are made, so nothing is scanned between changes. Sits on the main camera.

#include "platform/core/Component.h"

namespace sumcross {

class ThemeApplier : public platform::Component {
public:
    void Start() override;
    void Update() override;

    /// Repaints the whole scene in the current look now.
    void Refresh();

private:
    int appliedVersion_ = -1;
};

}  // namespace sumcross
