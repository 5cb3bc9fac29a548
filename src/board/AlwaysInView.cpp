/*
 * Compares the object's position with an inset rectangle of the view in each physics step and adds
 * a force on each axis that lies outside. Awake() looks up the sprite and the body once; when
 * either or the main camera is missing, the step does nothing.
 */
#include "board/AlwaysInView.h"

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross {

void AlwaysInView::Awake() {
    spriteRenderer = Object().GetComponent<platform::SpriteRenderer>();
    body_ = Object().GetComponent<platform::Rigidbody2D>();
}

void AlwaysInView::FixedUpdate() {
    const platform::SpriteRenderer* sprite = spriteRenderer.Get();
    platform::Rigidbody2D* body = body_.Get();
    const platform::Camera* camera = platform::Camera::Main();
    if (sprite == nullptr || body == nullptr || camera == nullptr) {
        return;
    }
    // The half size is used both as pixels on the screen and as world units on the world point:
    // that is the inset the board was laid out with.
    const float h = 0.5f * sprite->DrawnSize().x;
    const auto toWorld = [camera](float x, float y) {
        return glm::vec2(camera->ScreenToWorldPoint({x, y, 0}));
    };
    // With a drawn width of 1, h is 0.5: the corner is taken half a pixel inside the screen and
    // then moved half a world unit further in.
    const glm::vec2 lower = toWorld(h, h) + glm::vec2(h, h);
    const glm::vec2 upper = toWorld(static_cast<float>(platform::Screen::Width()) - h,
                                    static_cast<float>(platform::Screen::Height()) - h) -
                            glm::vec2(h, h);
    const glm::vec3 p = Object().Position();
    if (lower.x <= p.x && p.x < upper.x && lower.y <= p.y && p.y < upper.y) {
        return;
    }
    // Each axis is judged alone, so a tile too far left at a good height is pushed right only.
    const auto push = [this](float v, float lo, float hi) {
        return v < lo ? pushForce : (v > hi ? -pushForce : 0.0f);
    };
    const float dt = platform::Time::FixedDeltaTime;
    body->AddForce({push(p.x, lower.x, upper.x) * dt, push(p.y, lower.y, upper.y) * dt});
}

}  // namespace sumcross
