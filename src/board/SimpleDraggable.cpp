/*
 * Turns pointer events into moves of a tile and offers the same moves to other code. PickUp and
 * Release drive the animator's flag and leave the body a trigger until OnEndRelease; StartMoving
 * and EndMoving leave the flag alone, so EndMoving makes the body solid itself. Changes of the
 * dragging flag go through SetDragging, which keeps the board model's record of held tiles in
 * step.
 */
#include "board/SimpleDraggable.h"

#include "board/LinkageUtils.h"
#include "game/engine/GameEngine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace sumcross {

bool SimpleDraggable::IsDragged(const platform::SceneObject* tile) {
    const auto* draggable = tile != nullptr ? tile->GetComponent<SimpleDraggable>() : nullptr;
    return draggable != nullptr && draggable->dragging;
}

SimpleDraggable::SimpleDraggable() {
    // Exposed by name, so that the animation event can find it.
    ExposeMethod("OnEndRelease", &SimpleDraggable::OnEndRelease);
}

void SimpleDraggable::Awake() {
    rb = Object().GetComponent<platform::Rigidbody2D>();
    gameEngine = GameEngine::gameEngineInstance;
}

void SimpleDraggable::OnPointerDown(const platform::PointerEvent& event) {
    GameEngine* engine = gameEngine.Get();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    if (platform::Physics2D::GetRayIntersection(event.screenPosition, PICK_LAYER_MASK) != nullptr) {
        PickUp();
    }
}

void SimpleDraggable::OnPointerDrag(const platform::PointerEvent& event) {
    if (!dragging) {
        return;
    }
    // Subtracting the anchor keeps the grabbed point under the pointer. For an unscaled, unrotated
    // tile at (2, 3) pressed at (2.3, 3.1) the anchor is (0.3, 0.1), and a pointer at (4, 5) puts
    // the tile at (3.7, 4.9).
    const glm::vec2 p = PointerWorldPoint(event.screenPosition);
    platform::SceneObject& self = Object();
    self.SetPosition({p.x - mouseAnchor.x, p.y - mouseAnchor.y, self.Position().z});
    // The finger holds the tile: whatever the physics gave it since the last frame is dropped,
    // so the step that follows does not carry it away from under the pointer.
    if (platform::Rigidbody2D* body = rb.Get()) {
        body->SetVelocity({0, 0});
    }
}

void SimpleDraggable::OnPointerUp(const platform::PointerEvent&) {
    Release();
}

void SimpleDraggable::PickUp() {
    StartMoving();
    SetPicked(true);
}

void SimpleDraggable::Release() {
    SetDragging(false);
    LinkageUtils::EnableLinking(&Object());
    SetZ(0);
    SetPicked(false);
}

void SimpleDraggable::OnEndRelease() {
    SetBodyTrigger(false);
}

void SimpleDraggable::StartMoving() {
    SetBodyTrigger(true);
    LinkageUtils::UnlinkMathObject(&Object());
    SetDragging(true);
    SetZ(-1);
    LinkageUtils::DisableLinking(&Object());
    // Read from Input and not from an event, so that code can begin a move without a press.
    const glm::vec2 p = PointerWorldPoint(platform::Input::PointerPosition());
    mouseAnchor = glm::vec2(Object().InverseTransformPoint({p.x, p.y, 0}));
    if (platform::Rigidbody2D* body = rb.Get()) {
        body->SetVelocity({0, 0});
    }
}

void SimpleDraggable::EndMoving() {
    SetDragging(false);
    LinkageUtils::EnableLinking(&Object());
    SetZ(0);
    SetBodyTrigger(false);
}

// A tile destroyed in mid-drag would otherwise stay in the model as held.
void SimpleDraggable::OnDestroy() {
    SetDragging(false);
}

void SimpleDraggable::SetDragging(bool moving) {
    dragging = moving;
    // The board's model counts the tiles in hand, so no one scans the tiles to find out.
    if (GameEngine* engine = GameEngine::Instance()) {
        engine->board.SetHeld(&Object(), moving);
    }
}

void SimpleDraggable::SetBodyTrigger(bool trigger) {
    // Switches the polygon collider alone; the "Link" collider goes through LinkageUtils.
    if (auto* body = Object().GetComponent<platform::PolygonCollider2D>()) {
        body->SetTrigger(trigger);
    }
}

void SimpleDraggable::SetZ(float z) {
    const glm::vec3 p = Object().Position();
    Object().SetPosition({p.x, p.y, z});
}

void SimpleDraggable::SetPicked(bool picked) {
    if (auto* animator = Object().GetComponent<platform::Animator>()) {
        animator->SetBool(IS_PICKED_PARAM, picked);
    }
}

// Without a main camera the screen point comes back unconverted, in pixels.
glm::vec2 SimpleDraggable::PointerWorldPoint(glm::vec2 screen) {
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return screen;
    }
    return glm::vec2(camera->ScreenToWorldPoint({screen.x, screen.y, 0}));
}

}  // namespace sumcross
