/*
 * Moves a tile over several frames through its own draggable component, and searches the board for
 * a free place to put one. Glide is a task that waits for the next frame after each step and looks
 * its objects up again before the following one, while FindLooseSpot works out a position at once
 * and moves nothing. They share no state.
 */
#include "board/TileMoves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "board/LinkageUtils.h"
#include "board/SimpleDraggable.h"
#include "platform/core/Camera.h"
#include "platform/core/Easing.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace sumcross {

platform::Task TileMoves::Glide(platform::Ref<platform::SceneObject> tile, glm::vec2 target) {
    platform::SceneObject* object = tile.Get();
    SimpleDraggable* draggable =
        object != nullptr ? object->GetComponent<SimpleDraggable>() : nullptr;
    if (draggable == nullptr) {
        co_return;
    }
    // Raw pointers hold only until the next wait, so the loop asks this handle and `tile` again on
    // each pass.
    const platform::Ref<SimpleDraggable> handle = draggable;
    const glm::vec2 start(object->Position());
    draggable->PickUp();
    for (float elapsed = 0;;) {
        object = tile.Get();
        draggable = handle.Get();
        if (object == nullptr || draggable == nullptr) {
            co_return;
        }
        const float t = platform::Easing::Apply(platform::Ease::OutCubic, elapsed / GLIDE_SECONDS);
        const glm::vec2 p = start + (target - start) * t;
        // Only x and y are driven here; z stays as the object has it in this frame.
        object->SetPosition({p.x, p.y, object->Position().z});
        // Tested after the position is set, so the tile is placed once more for the final elapsed
        // time before it is released.
        if (elapsed >= GLIDE_SECONDS) {
            draggable->Release();
            co_return;
        }
        elapsed += platform::Time::DeltaTime();
        co_await platform::NextFrame{};
    }
}

glm::vec2 TileMoves::FindLooseSpot(glm::vec2 from, const platform::SceneObject* ignore) {
    std::vector<glm::vec2> taken;
    for (const platform::SceneObject* o : LinkageUtils::FindAllObjects()) {
        if (o != ignore) {
            taken.emplace_back(o->Position());
        }
    }
    // Without a main camera these wide limits leave the candidates practically unclamped.
    glm::vec2 low{-1e6f, -1e6f}, high{1e6f, 1e6f};
    if (const platform::Camera* camera = platform::Camera::Main()) {
        // A tile's width inside the view's edges, so the spot is not under the HUD's margin.
        const float inset = 1.2f;
        low = glm::vec2(camera->ScreenToWorldPoint({0, 0, 0})) + glm::vec2(inset, inset);
        high = glm::vec2(camera->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()),
                                                     static_cast<float>(platform::Screen::Height()),
                                                     0})) -
               glm::vec2(inset, inset);
    }
    glm::vec2 best = from;
    float bestClearance = -1;
    // Rings around the start, eight directions each, the nearest clear spot first.
    for (int ring = 1; ring <= 12; ++ring) {
        const float radius = 0.9f * static_cast<float>(ring);
        for (int k = 0; k < 8; ++k) {
            // 0.785398 is a quarter of pi, so k steps by 45 degrees. Each ring is turned a further
            // 0.3 radians, which keeps the directions of neighbouring rings from lining up.
            const float angle = 0.785398f * static_cast<float>(k) + 0.3f * static_cast<float>(ring);
            glm::vec2 c = from + radius * glm::vec2(std::cos(angle), -std::sin(angle));
            // Clamped before measuring, because a candidate pulled back to the view's edge may
            // land near a tile it was clear of.
            c = glm::clamp(c, low, high);
            float clearance = std::numeric_limits<float>::max();
            for (glm::vec2 p : taken) {
                clearance = std::min(clearance, std::hypot(p.x - c.x, p.y - c.y));
            }
            if (clearance >= LOOSE_CLEARANCE) {
                return c;
            }
            // Starting from -1, the first candidate always replaces `from`. The strict comparison
            // keeps the earlier, usually nearer, candidate on a tie.
            if (clearance > bestClearance) {
                bestClearance = clearance;
                best = c;
            }
        }
    }
    return best;
}

}  // namespace sumcross
