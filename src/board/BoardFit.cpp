#include "board/BoardFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/FreeSpot.h"
#include "board/LooseRoom.h"

namespace sumcross {

namespace {

// Each shrinking step shows this much more of the world.
constexpr float SHRINK_STEP = 1.02f;
// Far enough to push the board against the view's edge when tried as a wanted centre.
constexpr float FAR = 1e4f;

struct Frame {
    float unitsPerPixel;
    MathLoader::Box view;  // world, relative to the camera's centre
    std::vector<MathLoader::Box> reserved;
};

Frame FrameAt(const BoardFit::Input& in, float orthographicSize) {
    Frame f;
    f.unitsPerPixel = 2 * orthographicSize / in.screen.y;
    const glm::vec2 half = 0.5f * in.screen * f.unitsPerPixel;
    f.view = {-half.x, -half.y, 2 * half.x, 2 * half.y};
    for (const platform::UiRect& r : in.reserved) {
        const glm::vec2 lo = (r.min - 0.5f * in.screen) * f.unitsPerPixel;
        const glm::vec2 size = r.Size() * f.unitsPerPixel;
        f.reserved.push_back({lo.x, lo.y, size.x, size.y});
    }
    return f;
}

bool HasRoom(const BoardFit::Input& in, const Frame& f, glm::vec2 boardCentre) {
    if (in.looseTiles <= 0) {
        return true;
    }
    std::vector<MathLoader::Box> keepOut = f.reserved;
    const glm::vec2 half(in.board.width / 2, in.board.height / 2);
    keepOut.push_back(BoardFit::Outline(FreeSpot::Around(boardCentre, half)));
    const size_t slots =
        LooseRoom::Slots(BoardFit::SlotArea(f.view), keepOut, BoardFit::SlotSize(in.tileSize))
            .size();
    return slots >= static_cast<size_t>(in.looseTiles);
}

/// Where the board's centre may go (relative to the camera's centre) at this size, nearest to
/// the centred fit first: clear of the controls, inside the view, and with room when asked.
std::optional<glm::vec2> Place(const BoardFit::Input& in, float orthographicSize, bool needRoom) {
    const Frame f = FrameAt(in, orthographicSize);
    const float clearance = BoardFit::CLEARANCE_POINTS * in.density * f.unitsPerPixel;
    const MathLoader::Box bounds{f.view.x + clearance, f.view.y + clearance,
                                 f.view.width - 2 * clearance, f.view.height - 2 * clearance};
    const glm::vec2 half(in.board.width / 2, in.board.height / 2);
    const glm::vec2 want =
        glm::vec2(in.board.x, in.board.y) + half - in.centred.centre;  // 0 for a centring fit
    // Pushing the board against an edge or into a corner keeps the rest of the view in one
    // piece for the tiles.
    std::vector<glm::vec2> spots;
    for (float dx : {0.0f, -FAR, FAR}) {
        for (float dy : {0.0f, FAR, -FAR}) {
            if (auto spot = FreeSpot::Nearest(want + glm::vec2(dx, dy), half, bounds, f.reserved,
                                              clearance)) {
                spots.push_back(*spot);
            }
        }
    }
    std::stable_sort(spots.begin(), spots.end(), [want](glm::vec2 a, glm::vec2 b) {
        const glm::vec2 da = a - want, db = b - want;
        return da.x * da.x + da.y * da.y < db.x * db.x + db.y * db.y;
    });
    for (glm::vec2 spot : spots) {
        if (!needRoom || HasRoom(in, f, spot)) {
            return spot;
        }
    }
    return std::nullopt;
}

}  // namespace

glm::vec2 BoardFit::SlotSize(glm::vec2 tileSize) {
    return tileSize * MathLoader::LOOSE_ALLOWANCE + glm::vec2(SLOT_GAP, SLOT_GAP);
}

MathLoader::Box BoardFit::Outline(const MathLoader::Box& board) {
    return {board.x - OUTLINE_GAP, board.y - OUTLINE_GAP, board.width + 2 * OUTLINE_GAP,
            board.height + 2 * OUTLINE_GAP};
}

MathLoader::Box BoardFit::SlotArea(const MathLoader::Box& view) {
    return {view.x + VIEW_INSET, view.y + VIEW_INSET, view.width - 2 * VIEW_INSET,
            view.height - 2 * VIEW_INSET};
}

BoardFit::View BoardFit::Fit(const Input& in) {
    if (!(in.screen.x > 0) || !(in.screen.y > 0) || !(in.centred.orthographicSize > 0) ||
        !(in.board.width > 0) || !(in.board.height > 0)) {
        return in.centred;
    }
    const float h0 = in.centred.orthographicSize;
    // The size at which a cell is drawn minCellPoints tall; a fit that is already smaller is not
    // shrunk at all.
    const float largest =
        std::max(h0, in.cellSize * in.screen.y / (2 * in.minCellPoints * in.density));
    const glm::vec2 boardCentre =
        glm::vec2(in.board.x + in.board.width / 2, in.board.y + in.board.height / 2);
    // Room for the tiles is wanted, but cells clear of the controls come first.
    for (bool needRoom : {true, false}) {
        for (float h = h0;; h = std::min(h * SHRINK_STEP, largest)) {
            if (const auto spot = Place(in, h, needRoom)) {
                const glm::vec2 centre = boardCentre - *spot;
                // The centred fit itself, bit for bit, when it needs no change.
                return h == h0 && *spot == boardCentre - in.centred.centre ? in.centred
                                                                           : View{centre, h};
            }
            if (h >= largest) {
                break;
            }
        }
    }
    return in.centred;
}

}  // namespace sumcross
