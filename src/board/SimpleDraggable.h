#pragma once
// Picking a tile up, dragging it under the pointer and dropping it.
//
// While moved, a tile sits at z = -1 with its "Link" collider off and its body collider a
// trigger, so it neither pushes other tiles nor links on its way; dropped, it goes back to z = 0
// with its "Link" collider on (touching a free cell's trigger links it), and its body turns solid
// again when the release animation calls OnEndRelease. A press picks a tile up only while the
// game is Playing.

#include <glm/vec2.hpp>

#include "board/BoardLayers.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody2D;
}

namespace sumcross {

class GameEngine;

class SimpleDraggable final : public platform::Component {
public:
    SimpleDraggable();

    platform::Ref<platform::Rigidbody2D> rb;
    bool dragging = false;
    /// Pointer position at the latest StartMoving, in the tile's local frame (world units).
    glm::vec2 mouseAnchor{0, 0};
    platform::Ref<GameEngine> gameEngine;

    /// StartMoving, then "isPicked" true.
    void PickUp();
    /// Ends a move: link collider on, z = 0, "isPicked" false.
    void Release();
    /// The body collider turns solid again; the end event of the release animation calls it.
    void OnEndRelease();
    /// Begins a move: body a trigger, unlinked, z = -1, link collider off, anchor taken.
    void StartMoving();
    /// Ends a move begun with StartMoving alone: link collider on, z = 0, body solid.
    void EndMoving();

    /// `tile` (may be null) is being dragged now.
    static bool IsDragged(const platform::SceneObject* tile);

    /// Pointer layer mask of the tiles' body colliders.
    static constexpr unsigned PICK_LAYER_MASK = TILE_LAYER_MASK;
    /// The tile animator's flag for being held (picked up).
    static constexpr const char* IS_PICKED_PARAM = "isPicked";

    void Awake() override;
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnPointerDrag(const platform::PointerEvent& event) override;
    void OnPointerUp(const platform::PointerEvent& event) override;
    void OnDestroy() override;

private:
    void SetDragging(bool moving);
    void SetBodyTrigger(bool trigger);
    void SetZ(float z);
    void SetPicked(bool picked);
    /// The pointer's world point now (x, y), through the main camera.
    static glm::vec2 PointerWorldPoint(glm::vec2 screen);
};

}  // namespace sumcross
