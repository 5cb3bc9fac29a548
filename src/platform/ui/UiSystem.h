#pragma once
// The screen-space UI as the engine sees it: pointer capture for widgets, and the frame's
// UI draw list for the renderer.
//
// Tree order is draw order: the scene's top-level objects in sibling order, each object before
// its children (pre-order), widgets of one object in the order their components were added.
// Later is on top. Only objects active in the hierarchy count; a switched-off UiImage or
// UiLabel is neither drawn nor hit.
//
// A press is hit-tested topmost first against the rects of raycast-target images and of
// controls (a slider's rect grows to its knob). The first hit takes the press away from the
// world. The control that acts is the hit object's own or its nearest ancestor's; if it is not
// interactable the press just ends there. Buttons click and toggles flip when the press is
// released over them; sliders follow the pointer from the press on.
//
// Owned by the application and handed to Engine::SetPointerCapture; it keeps only the press in
// progress.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/UiDrawItem.h"

namespace platform {

class Scene;
class UiControl;

class UiSystem : public PointerCapture {
public:
    bool PointerDown(Scene& scene, glm::vec2 screen) override;
    void PointerDrag(Scene& scene, glm::vec2 screen) override;
    void PointerUp(Scene& scene, glm::vec2 screen) override;

    /// Replaces `out` with the scene's UI draw list for this frame, in draw order.
    static void BuildDrawList(const Scene& scene, std::vector<UiDrawItem>& out);
    /// The object of the topmost widget that would take a press at `screen`, or null.
    static SceneObject* HitTest(const Scene& scene, glm::vec2 screen);

    /// Colour multiplier of everything under a switched-off control.
    static constexpr Color DisabledTint{0.6f, 0.6f, 0.6f, 0.5f};
    /// Colour multiplier of a pressed control's own images.
    static constexpr Color PressedTint{0.82f, 0.82f, 0.82f, 1.0f};

private:
    Ref<UiControl> pressed_;
};

}  // namespace platform
