#include "board/TileKeepOut.h"

#include <algorithm>

#include "board/FreeSpot.h"
#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/SimpleDraggable.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross {

namespace {

// Clear of a box edge by this much more than touching (world units).
constexpr float GAP = 0.05f;

bool AtRest(const platform::SceneObject& tile) {
    const auto* math = tile.GetComponent<MathObject>();
    return !SimpleDraggable::IsDragged(&tile) && (math == nullptr || !math->linkedPlaceHolder);
}

}  // namespace

MathLoader::Box TileKeepOut::View() {
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) {
        return {};
    }
    const glm::vec3 lo = camera->ScreenToWorldPoint({0, 0, 0});
    const glm::vec3 hi =
        camera->ScreenToWorldPoint({static_cast<float>(platform::Screen::Width()),
                                    static_cast<float>(platform::Screen::Height()), 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 TileKeepOut::NearestFreeSpot(glm::vec2 centre, glm::vec2 size,
                                       const MathLoader::Box& view,
                                       const std::vector<MathLoader::Box>& keepOut) {
    const glm::vec2 half = 0.5f * size * MathLoader::LIFT_ALLOWANCE;
    return FreeSpot::Nearest(centre, half, view, keepOut, GAP)
        .value_or(FreeSpot::Inside(centre, half, view));
}

void TileKeepOut::FixedUpdate() {
    const std::vector<MathLoader::Box> keepOut = MathLoader::WidgetBoxes();
    const MathLoader::Box view = View();
    std::vector<platform::Ref<platform::SceneObject>> stillSliding;
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        const auto* sprite = tile->GetComponent<platform::SpriteRenderer>();
        auto* body = tile->GetComponent<platform::Rigidbody2D>();
        if (sprite == nullptr || body == nullptr || !AtRest(*tile)) {
            continue;
        }
        const glm::vec2 centre(tile->Position());
        const glm::vec2 size = sprite->DrawnSize();
        const bool wasSliding =
            std::find(sliding_.begin(), sliding_.end(),
                      platform::Ref<platform::SceneObject>(tile)) != sliding_.end();
        if (!MathLoader::Overlaps(MathLoader::DrawnRect(centre, size), keepOut)) {
            if (wasSliding) {
                body->SetVelocity({0, 0});  // arrived: stop here, not a slide beyond
            }
            continue;
        }
        // Slides rather than jumps, so the player sees where the tile went.
        const glm::vec2 target = NearestFreeSpot(centre, size, view, keepOut);
        body->SetVelocity((target - centre) / slideSeconds);
        stillSliding.emplace_back(tile);
    }
    sliding_ = std::move(stillSliding);
}

}  // namespace sumcross
