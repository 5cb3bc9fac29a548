// The camera fit that leaves room: the centring fit stays exactly where it is already clear, the
// board moves off a control before it shrinks, it shrinks only as far as the smallest cell, and
// loose tiles get the slots they need.
#include "board/BoardFit.h"

#include <gtest/gtest.h>

#include "board/LooseRoom.h"

using sumcross::BoardFit;
using sumcross::MathLoader;

namespace {

// A row of five cells 1.5 wide on a 1.8 pitch, centred on the origin, in a 540x960 screen.
BoardFit::Input Row() {
    BoardFit::Input in;
    in.board = {-4.35f, -0.75f, 8.7f, 1.5f};
    in.cellSize = 1.5f;
    in.tileSize = {1.5f, 1.5f};
    in.screen = {540, 960};
    in.centred = {{0, 0}, (8.7f + 1.8f) / (540.0f / 960.0f) / 2};
    return in;
}

/// The board's rectangle on the screen (pixels, y up) under `view`.
platform::UiRect OnScreen(const BoardFit::Input& in, const BoardFit::View& view) {
    const float ppu = in.screen.y / (2 * view.orthographicSize);
    const glm::vec2 lo = (glm::vec2(in.board.x, in.board.y) - view.centre) * ppu + 0.5f * in.screen;
    return {lo, lo + glm::vec2(in.board.width, in.board.height) * ppu};
}

bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

float CellPoints(const BoardFit::Input& in, const BoardFit::View& view) {
    return in.cellSize * in.screen.y / (2 * view.orthographicSize) / in.density;
}

TEST(BoardFitTest, TheCentringFitStaysExactlyWhereNothingCoversTheBoard) {
    BoardFit::Input in = Row();
    in.reserved = {{{0, 860}, {540, 960}}, {{420, 20}, {520, 120}}};  // a top band, a corner
    in.looseTiles = 5;
    EXPECT_EQ(BoardFit::Fit(in), in.centred);
}

TEST(BoardFitTest, ABoardUnderAControlMovesClearOfItBeforeItShrinks) {
    BoardFit::Input in = Row();
    const platform::UiRect control{{0, 430}, {540, 530}};  // across the middle, over the row
    in.reserved = {control};
    const BoardFit::View view = BoardFit::Fit(in);
    EXPECT_EQ(view.orthographicSize, in.centred.orthographicSize) << "moved, not shrunk";
    EXPECT_FALSE(Overlap(OnScreen(in, view), control));
}

TEST(BoardFitTest, ItShrinksJustEnoughAndNeverBelowTheSmallestCell) {
    struct Case {
        const char* what;
        float freeWidth;  // pixels left between two columns of controls
        bool fits;
    } cases[] = {{"a gap the board needs a smaller size for", 210, true},
                 {"a gap too narrow even for the smallest cell", 100, false}};
    for (const Case& c : cases) {
        BoardFit::Input in = Row();
        in.screen = {300, 960};  // narrow: the row is fitted by width, 249 pixels wide
        in.centred.orthographicSize = (8.7f + 1.8f) / (300.0f / 960.0f) / 2;
        const float left = 150 - c.freeWidth / 2, right = 150 + c.freeWidth / 2;
        in.reserved = {{{0, 0}, {left, 960}}, {{right, 0}, {300, 960}}};
        const BoardFit::View view = BoardFit::Fit(in);
        EXPECT_GE(CellPoints(in, view), MathLoader::MIN_CELL_POINTS - 1e-3f) << c.what;
        if (c.fits) {
            EXPECT_GT(view.orthographicSize, in.centred.orthographicSize) << c.what;
            for (const platform::UiRect& r : in.reserved) {
                EXPECT_FALSE(Overlap(OnScreen(in, view), r)) << c.what;
            }
        } else {
            EXPECT_EQ(view, in.centred) << c.what << ": nothing to gain, the centring fit stays";
        }
    }
}

TEST(BoardFitTest, TheLooseTilesGetTheSlotsTheyNeed) {
    for (int tiles : {5, 40, 120}) {
        BoardFit::Input in = Row();
        in.looseTiles = tiles;
        const BoardFit::View view = BoardFit::Fit(in);
        const float h = view.orthographicSize, w = h * 540.0f / 960.0f;
        const MathLoader::Box board =
            BoardFit::Outline({in.board.x - view.centre.x, in.board.y - view.centre.y,
                               in.board.width, in.board.height});
        const size_t slots = sumcross::LooseRoom::Slots(BoardFit::SlotArea({-w, -h, 2 * w, 2 * h}),
                                                        {board}, BoardFit::SlotSize(in.tileSize))
                                 .size();
        EXPECT_GE(slots, static_cast<size_t>(tiles)) << tiles << " tiles";
        EXPECT_GE(CellPoints(in, view), MathLoader::MIN_CELL_POINTS - 1e-3f) << tiles << " tiles";
    }
}

TEST(BoardFitTest, SlotsLieInsideTheViewApartAndOffEveryBox) {
    const MathLoader::Box view{0, 0, 10, 6};
    const std::vector<MathLoader::Box> keepOut{{2, 2, 3, 2}, {8, 0, 2, 2}};
    const glm::vec2 slot{1.6f, 1.6f};
    const std::vector<glm::vec2> slots = sumcross::LooseRoom::Slots(view, keepOut, slot);
    EXPECT_GE(slots.size(), 10u) << "of 18 slots in the view, 8 at most meet a box";
    // A hair inside the slot, as neighbouring slots touch along their edges.
    const auto square = [](glm::vec2 c) {
        return MathLoader::Box{c.x - 0.799f, c.y - 0.799f, 1.598f, 1.598f};
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const MathLoader::Box s = square(slots[i]);
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.width <= 10 && s.y + s.height <= 6);
        EXPECT_FALSE(MathLoader::Overlaps(s, keepOut)) << slots[i].x << ", " << slots[i].y;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(s.Overlaps(square(slots[j])));
        }
    }
}

}  // namespace
