#pragma once
// Makes an orbiting symbol read as part of a globe: after OrbitAround has moved and turned it,
// the symbol faces the viewer upright again (a symbol on the far side shows its front, never a
// mirror image), and its ink fades towards the map's background the farther round it is, so
// the near side reads and the far side, drawn behind the node, stays quiet. Only the ink's red,
// green and blue change: the globe's fades own the alpha. Add it after OrbitAround.

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace sumcross::content {

class GlobeSymbolFacing : public platform::Component {
public:
    platform::Color nearInk;  // the ink of a symbol right in front of the node
    platform::Color farInk;   // the ink of one right behind it
    float radius = 1;         // the globe's radius, world units

    /// How far round the globe a symbol is, from 0 (nearest the viewer) to 1 (farthest), from
    /// its depth relative to the node (the camera looks along +z).
    static float FarSide(float symbolZ, float nodeZ, float radius);

    void Update() override;
};

}  // namespace sumcross::content
