#include "board/TileKeepOut.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "board/BoardFit.h"
#include "board/FreeSpot.h"
#include "board/LinkageUtils.h"
#include "board/LooseRoom.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/SimpleDraggable.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross {

namespace {

// Clear of a box edge by this much more than touching (world units).
constexpr float GAP = 0.05f;
// A slide is over this near its spot (world units).
constexpr float ARRIVED = 1e-3f;

bool Inside(const MathLoader::Box& box, const MathLoader::Box& view) {
    return box.x >= view.x && box.y >= view.y && box.x + box.width <= view.x + view.width &&
           box.y + box.height <= view.y + view.height;
}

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

bool TileKeepOut::MeetsAFreeCell(const platform::SceneObject& tile) {
    const auto linkBox = [](const platform::SceneObject& o) -> std::optional<MathLoader::Box> {
        const platform::SceneObject* link = o.FindChild(LinkageUtils::LINK_CHILD);
        const auto* box = link != nullptr ? link->GetComponent<platform::BoxCollider2D>() : nullptr;
        if (box == nullptr || !box->Enabled()) {
            return std::nullopt;
        }
        return FreeSpot::Around(glm::vec2(link->Position()), 0.5f * box->size);
    };
    const std::optional<MathLoader::Box> own = linkBox(tile);
    if (!own) {
        return false;
    }
    for (const platform::SceneObject* cell : LinkageUtils::FindAllPlaceHolders()) {
        const auto* ph = cell->GetComponent<PlaceHolder>();
        if (ph == nullptr || ph->linkedMathObject) {
            continue;
        }
        if (const std::optional<MathLoader::Box> trigger = linkBox(*cell);
            trigger && own->Overlaps(*trigger)) {
            return true;
        }
    }
    return false;
}

void TileKeepOut::StartSliding(platform::SceneObject& tile, glm::vec2 target) {
    slides_.push_back({&tile, target, slideSeconds});
    if (auto* body = tile.GetComponent<platform::PolygonCollider2D>()) {
        body->SetTrigger(true);
    }
    LinkageUtils::DisableLinking(&tile);
}

void TileKeepOut::StopSliding(platform::SceneObject& tile) {
    std::erase_if(slides_, [&tile](const Slide& s) { return s.tile.Get() == &tile; });
    if (auto* body = tile.GetComponent<platform::PolygonCollider2D>()) {
        body->SetTrigger(false);
    }
    LinkageUtils::EnableLinking(&tile);
    if (auto* rb = tile.GetComponent<platform::Rigidbody2D>()) {
        rb->SetVelocity({0, 0});  // arrived: stop here, not a slide beyond
    }
}

glm::vec2 TileKeepOut::SpotNear(const platform::SceneObject& tile, glm::vec2 near,
                                const MathLoader::Box& view,
                                const std::vector<MathLoader::Box>& keepOut,
                                std::vector<MathLoader::Box> taken) {
    // Clear of the other loose tiles as well: two tiles put on one spot would push each other
    // back over the board.
    for (const platform::SceneObject* other : LinkageUtils::FindAllMathObjects()) {
        if (other == &tile || !AtRest(*other)) {
            continue;
        }
        // The sprite's own square: the scatter keeps those apart, not the larger ones tiles
        // stand up to, and a tile bound for a spot keeps its lifted square clear of it.
        if (const auto* sprite = other->GetComponent<platform::SpriteRenderer>()) {
            taken.push_back(FreeSpot::Around(glm::vec2(other->Position()), 0.5f * sprite->size));
        }
    }
    const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
    const glm::vec2 size = sprite != nullptr ? sprite->size : glm::vec2(0, 0);
    taken.insert(taken.end(), keepOut.begin(), keepOut.end());
    // Where no spot is clear of the other tiles too, clear of the board and the controls at least.
    if (auto spot =
            FreeSpot::Nearest(near, 0.5f * size * MathLoader::LIFT_ALLOWANCE, view, taken, GAP)) {
        return *spot;
    }
    return NearestFreeSpot(near, size, view, keepOut);
}

glm::vec2 TileKeepOut::LooseSpotNear(const platform::SceneObject& tile, glm::vec2 near) {
    std::vector<MathLoader::Box> keepOut = MathLoader::WidgetBoxes();
    if (const MathLoader::Box board = MathLoader::GetMaxPlaceholdersRect(); board.width > 0) {
        keepOut.push_back(board);
    }
    return SpotNear(tile, near, View(), keepOut, {});
}

glm::vec2 TileKeepOut::Plan(const platform::SceneObject& tile, const MathLoader::Box& view,
                            const std::vector<MathLoader::Box>& keepOut) const {
    // Clear of the spots other slides are bound for (the sliding tiles themselves are on
    // their way, not where they lie now).
    std::vector<MathLoader::Box> taken;
    const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
    const glm::vec2 half =
        0.5f * MathLoader::LIFT_ALLOWANCE * (sprite != nullptr ? sprite->size : glm::vec2(0, 0));
    for (const Slide& s : slides_) {
        if (s.tile.Get() != &tile) {
            taken.push_back(FreeSpot::Around(s.target, half));
        }
    }
    return SpotNear(tile, glm::vec2(tile.Position()), view, keepOut, std::move(taken));
}

bool TileKeepOut::Sliding(const platform::SceneObject& tile) const {
    return std::any_of(slides_.begin(), slides_.end(),
                       [&tile](const Slide& s) { return s.tile.Get() == &tile; });
}

void TileKeepOut::Rearrange(const MathLoader::Box& view,
                            const std::vector<MathLoader::Box>& widgets,
                            const std::vector<MathLoader::Box>& keepOut,
                            const MathLoader::Box& board) {
    std::vector<platform::SceneObject*> loose;
    for (platform::SceneObject* tile : LinkageUtils::FindAllMathObjects()) {
        if (AtRest(*tile) && tile->GetComponent<platform::SpriteRenderer>() != nullptr &&
            tile->GetComponent<platform::Rigidbody2D>() != nullptr) {
            loose.push_back(tile);
        }
    }
    if (loose.empty()) {
        return;
    }
    std::vector<MathLoader::Box> slotKeepOut = widgets;
    if (board.width > 0) {
        slotKeepOut.push_back(BoardFit::Outline(board));
    }
    const glm::vec2 size = loose.front()->GetComponent<platform::SpriteRenderer>()->size;
    std::vector<glm::vec2> slots =
        LooseRoom::Slots(BoardFit::SlotArea(view), slotKeepOut, BoardFit::SlotSize(size));
    // Each time the nearest pair of a tile and a free slot: tiles move as little as they can.
    std::vector<bool> placed(loose.size(), false);
    for (size_t n = 0; n < loose.size() && !slots.empty(); ++n) {
        size_t bestTile = 0, bestSlot = 0;
        float best = std::numeric_limits<float>::max();
        for (size_t t = 0; t < loose.size(); ++t) {
            if (placed[t]) {
                continue;
            }
            const glm::vec2 at(loose[t]->Position());
            for (size_t k = 0; k < slots.size(); ++k) {
                const glm::vec2 d = slots[k] - at;
                if (const float distance = glm::dot(d, d); distance < best) {
                    best = distance;
                    bestTile = t;
                    bestSlot = k;
                }
            }
        }
        placed[bestTile] = true;
        SlideTo(*loose[bestTile], slots[bestSlot]);
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(bestSlot));
    }
    // Without a slot (a view too small for them all), clear of the board and the controls.
    for (size_t t = 0; t < loose.size(); ++t) {
        if (!placed[t]) {
            SlideTo(*loose[t], Plan(*loose[t], view, keepOut));
        }
    }
}

void TileKeepOut::SlideTo(platform::SceneObject& tile, glm::vec2 target) {
    const auto slide = std::find_if(slides_.begin(), slides_.end(),
                                    [&tile](const Slide& s) { return s.tile.Get() == &tile; });
    if (slide != slides_.end()) {
        slide->target = target;
        slide->secondsLeft = slideSeconds;
    } else if (glm::length(target - glm::vec2(tile.Position())) >= ARRIVED) {
        StartSliding(tile, target);
    }
}

bool TileKeepOut::NeedsASpot(const platform::SceneObject& tile, const MathLoader::Box& view,
                             const std::vector<MathLoader::Box>& keepOut) {
    const auto* sprite = tile.GetComponent<platform::SpriteRenderer>();
    if (sprite == nullptr) {
        return false;
    }
    // The square it covers as it rests, loose and standing up, whatever its animation's scale
    // is just now.
    const MathLoader::Box square = FreeSpot::Around(
        glm::vec2(tile.Position()), 0.5f * sprite->size * MathLoader::LOOSE_ALLOWANCE);
    return (MathLoader::Overlaps(square, keepOut) || !Inside(square, view)) &&
           !MeetsAFreeCell(tile);
}

void TileKeepOut::FixedUpdate() {
    // A tile picked up (or glided by a hint or a tap) mid-slide is the mover's now.
    std::erase_if(slides_, [](const Slide& s) { return !s.tile || !AtRest(*s.tile.Get()); });
    // The HUD's boxes are worked out again only when the layout changes, not every step.
    const std::vector<MathLoader::Box>& widgets = widgetBoxes_.Get();
    std::vector<MathLoader::Box> keepOut = widgets;
    const MathLoader::Box board = MathLoader::GetMaxPlaceholdersRect();
    if (board.width > 0) {
        keepOut.push_back(board);
    }
    const MathLoader::Box view = View();
    if (!(view.width > 0) || !(view.height > 0)) {
        return;  // no camera: no view to keep tiles in
    }
    if (!(plannedFor_.width > 0)) {
        plannedFor_ = view;  // the first view: the board was scattered for it
    }
    const std::vector<platform::SceneObject*> tiles = LinkageUtils::FindAllMathObjects();
    // A new view (a turned screen, a resized window): where some tile must move, every loose
    // tile takes the nearest slot of the new view, so that none is left to find a gap among
    // tiles lying where the old view had room.
    if (!(view == plannedFor_) && plannedFor_.width > 0) {
        plannedFor_ = view;
        const bool someMust =
            std::any_of(tiles.begin(), tiles.end(), [&](const platform::SceneObject* t) {
                return AtRest(*t) && (Sliding(*t) || NeedsASpot(*t, view, keepOut));
            });
        if (someMust) {
            Rearrange(view, widgets, keepOut, board);
        }
    }
    const float dt = platform::Time::FixedDeltaTime;
    for (platform::SceneObject* tile : tiles) {
        const auto* sprite = tile->GetComponent<platform::SpriteRenderer>();
        auto* body = tile->GetComponent<platform::Rigidbody2D>();
        if (sprite == nullptr || body == nullptr || !AtRest(*tile)) {
            continue;
        }
        auto slide = std::find_if(slides_.begin(), slides_.end(),
                                  [tile](const Slide& s) { return s.tile.Get() == tile; });
        if (slide == slides_.end()) {
            if (!NeedsASpot(*tile, view, keepOut)) {
                continue;
            }
            StartSliding(*tile, Plan(*tile, view, keepOut));
            slide = slides_.end() - 1;
        }
        // Slides rather than jumps, so the player sees where the tile went, in the same short
        // time from near and far.
        const glm::vec2 way = slide->target - glm::vec2(tile->Position());
        if (glm::length(way) < ARRIVED) {
            StopSliding(*tile);
            continue;
        }
        body->SetVelocity(way / std::max(slide->secondsLeft, dt));
        slide->secondsLeft -= dt;
    }
}

}  // namespace sumcross
