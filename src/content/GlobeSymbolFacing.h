#pragma once
// Makes an orbiting symbol read as part of a globe: after OrbitAround has moved and turned it,
// the symbol faces the viewer upright again (a symbol on the far side shows its front, never a
// mirror image), and its ink fades from the palette's GlobeNear to GlobeFar the farther round
// it is, so the near side reads and the far side, drawn behind the node, stays quiet. Only the
// ink's red, green and blue change: the globe's fades own the alpha. Add it after OrbitAround.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace sumcross::content {

class GlobeSymbolFacing : public platform::Component {
public:
    float radius = 1;  // the globe's radius, world units

    /// How far round the globe a symbol is, from 0 (nearest the viewer) to 1 (farthest), from
    /// its depth relative to the node (the camera looks along +z).
    static float FarSide(float symbolZ, float nodeZ, float radius);

    void Update() override;

private:
    platform::Color nearInk_, farInk_;
    int themeVersion_ = -1;  // the look the inks were read for
};

}  // namespace sumcross::content
