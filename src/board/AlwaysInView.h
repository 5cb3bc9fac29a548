#pragma once
// Pushes its object (a tile) back towards the camera view whenever its centre leaves an inset
// rectangle of the view, with a force applied in every physics step while it is outside.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace platform

namespace sumcross {

class AlwaysInView : public platform::Component {
public:
    /// Newtons; the force added per step is pushForce × the step length.
    float pushForce = 200;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;

    void Awake() override;
    void FixedUpdate() override;

private:
    platform::Ref<platform::Rigidbody2D> body_;
};

}  // namespace sumcross
