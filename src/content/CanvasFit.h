#pragma once
// Scales a full-screen widget root so that a layout made for DESIGN_WIDTH × DESIGN_HEIGHT
// points fits screens smaller than that (a 360-pixel phone at density 1, a narrowed window),
// while the root itself keeps covering the whole screen. Larger screens keep the layout at
// its own size. It refits in every frame, so a resized window gets the same fit as a new one.

#include "platform/core/Component.h"

namespace sumcross::content {

class CanvasFit : public platform::Component {
public:
    static constexpr float DESIGN_WIDTH = 420;   // points: a 400-point card with a margin
    static constexpr float DESIGN_HEIGHT = 640;  // points

    /// The scale the layout is drawn at on the screen as it is now (at most 1).
    static float ScaleForScreen();
    /// Applies ScaleForScreen() to this object's widget, stretched over the screen.
    void Fit();

    void Awake() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace sumcross::content
