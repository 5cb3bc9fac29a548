#pragma once
// Keeps resting loose tiles where they mislead no one: a loose tile whose square lies partly out
// of view, over a control that takes presses or a label on screen, or over the board (a cell it
// cannot link to because the cell is taken, two cells it straddles, a gap of a crossword) slides
// to the nearest free spot inside the view, the way AlwaysInView brings tiles back into the
// view, but within a fraction of a second. A tile whose link box meets a free cell's is left
// alone: it links in this very step. One per puzzle scene; it looks at every tile in each physics
// step, so a tile dropped there, pushed there or left out of view by a turned screen moves alike.
//
// When the view changes and some tile must move, every loose tile takes the nearest slot of the
// new view (LooseRoom), as the board's fit left room for them all.
//
// While it slides a tile passes through everything (its body a trigger, its link box off), so it
// shoves no placed tile and links to no cell on its way; both come back when it arrives.

#include <vector>

#include <glm/vec2.hpp>

#include "board/MathLoader.h"
#include "board/WidgetBoxCache.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

class TileKeepOut : public platform::Component {
public:
    /// Seconds a slide to a free spot takes, however far it is.
    float slideSeconds = 0.15f;

    void FixedUpdate() override;

    /// The spot nearest to `centre` where a tile of `size` lies inside `view` (its centre at
    /// least half a tile in from the edges) and clear of every box of `keepOut`; `centre`
    /// itself when that is free already, the nearest in-view spot when none is free.
    static glm::vec2 NearestFreeSpot(glm::vec2 centre, glm::vec2 size, const MathLoader::Box& view,
                                     const std::vector<MathLoader::Box>& keepOut);
    /// The main camera's view in world units (all zero without a camera).
    static MathLoader::Box View();
    /// Where `tile` can be put down loose near `near`: inside the view, clear of the controls,
    /// the board and the other loose tiles at rest (the nearest such spot).
    static glm::vec2 LooseSpotNear(const platform::SceneObject& tile, glm::vec2 near);
    /// The HUD's boxes the tiles keep out of, kept until the layout changes.
    const WidgetBoxCache& WidgetBoxes() const { return widgetBoxes_; }
    /// Whether the tile's link box meets the link box of a free cell, so that it links (or
    /// stays linked) without moving.
    static bool MeetsAFreeCell(const platform::SceneObject& tile);

private:
    struct Slide {
        platform::Ref<platform::SceneObject> tile;
        glm::vec2 target{0, 0};  // world units
        float secondsLeft = 0;
    };
    /// The spot nearest to `near` where `tile` lies in `view` clear of `keepOut`, of `taken` and
    /// of the other loose tiles at rest; clear of `keepOut` alone when that cannot be.
    static glm::vec2 SpotNear(const platform::SceneObject& tile, glm::vec2 near,
                              const MathLoader::Box& view,
                              const std::vector<MathLoader::Box>& keepOut,
                              std::vector<MathLoader::Box> taken);
    /// The spot a tile slides to: SpotNear where it lies, clear of the spots other slides are
    /// bound for too.
    glm::vec2 Plan(const platform::SceneObject& tile, const MathLoader::Box& view,
                   const std::vector<MathLoader::Box>& keepOut) const;
    bool Sliding(const platform::SceneObject& tile) const;
    /// A loose tile at rest over `keepOut` or partly out of `view`, and not about to link.
    static bool NeedsASpot(const platform::SceneObject& tile, const MathLoader::Box& view,
                           const std::vector<MathLoader::Box>& keepOut);
    /// Every loose tile at rest to the nearest free slot of `view` (see FixedUpdate); `widgets`
    /// are the HUD's boxes, `keepOut` those and the board.
    void Rearrange(const MathLoader::Box& view, const std::vector<MathLoader::Box>& widgets,
                   const std::vector<MathLoader::Box>& keepOut, const MathLoader::Box& board);
    /// Starts a slide to `target`, or sends a sliding tile there instead.
    void SlideTo(platform::SceneObject& tile, glm::vec2 target);
    void StartSliding(platform::SceneObject& tile, glm::vec2 target);
    void StopSliding(platform::SceneObject& tile);

    std::vector<Slide> slides_;
    WidgetBoxCache widgetBoxes_;
    MathLoader::Box plannedFor_;  // the view the spots were found in
};

}  // namespace sumcross
