#include "board/TileKeepOut.h"

#include <algorithm>
#include <limits>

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
    const auto inView = [&](glm::vec2 p) {
        return glm::vec2(std::clamp(p.x, view.x + half.x,
                                    std::max(view.x + half.x, view.x + view.width - half.x)),
                         std::clamp(p.y, view.y + half.y,
                                    std::max(view.y + half.y, view.y + view.height - half.y)));
    };
    const auto free = [&](glm::vec2 p) {
        return !MathLoader::Overlaps(MathLoader::DrawnRect(p, size), keepOut);
    };
    const glm::vec2 start = inView(centre);
    if (free(start)) {
        return start;
    }
    // The nearest free spot has each coordinate either where it is or just past an edge of a
    // box, so trying those combinations finds it (also in a corner between two boxes).
    std::vector<float> xs{start.x};
    std::vector<float> ys{start.y};
    for (const MathLoader::Box& b : keepOut) {
        xs.push_back(b.x - half.x - GAP);
        xs.push_back(b.x + b.width + half.x + GAP);
        ys.push_back(b.y - half.y - GAP);
        ys.push_back(b.y + b.height + half.y + GAP);
    }
    glm::vec2 best = start;
    float bestDistance = std::numeric_limits<float>::max();
    for (float x : xs) {
        for (float y : ys) {
            const glm::vec2 p = inView({x, y});
            const glm::vec2 d = p - centre;
            const float distance = d.x * d.x + d.y * d.y;
            if (distance < bestDistance && free(p)) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void TileKeepOut::FixedUpdate() {
    // Worked out again only when the layout changes, not every step.
    const std::vector<MathLoader::Box>& keepOut = widgetBoxes_.Get();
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
