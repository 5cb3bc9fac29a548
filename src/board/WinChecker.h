#pragma once
// Watches the board while it is played: every frame it tints every tile with the default colour
// and the tiles of each correct equation with the correct colour; when every equation is filled
// and true it runs the win (hint off, jingle, state Win, one more win stored together with the
// board's save and placement deleted, progress bar) and, 0.2 s of game time later, OnWin
// (analytics, next puzzle or the win menu).
// Every win is recorded in the statistics at once. A mode board (daily, endless) touches no
// level key: its win records the solve and deletes the mode's placement and time together, sends
// its own event ("DailyCompleted" with "date", "EndlessCompleted" with "tier" and "seed") and
// shows the daily card or plays the tier's next board.

#include <string>
#include <vector>

#include "game/Palette.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}

namespace sumcross {

struct ModeBoard;

class WinChecker : public platform::Component {
public:
    WinChecker();

    platform::Ref<GameEngine> gameEngine;

    /// (0.8, 0.49, 0.16) and (0, 1, 0) in both looks: the palette's Tile and Correct.
    static constexpr platform::Color DEFAULT_COLOR = Palette::Light(PaletteRole::Tile);
    static constexpr platform::Color CORRECT_COLOR = Palette::Light(PaletteRole::Correct);
    /// Seconds of game time from the win to OnWin.
    static constexpr float ON_WIN_DELAY = 0.2f;
    /// The object whose AudioSource plays on a win.
    static constexpr const char* WIN_SOUND = "WinSound";

    /// Checks every equation (no early stop) and colours the tiles of the correct ones; true
    /// when all are correct. The result of each equation goes to the board's model
    /// (BoardModel::EquationTruth), where the marks read it.
    bool IsWin();
    /// Every placeholder is filled and the characters read in order form a true equation.
    bool IsEquationCorrect(const Equation& equation) const;
    /// The characters of the linked tiles in order, empty placeholders skipped.
    static std::string GetMathString(const Equation& equation);
    /// Sets the sprite colour of every given tile: correct when `win`, else default.
    static void UpdateColors(const std::vector<platform::SceneObject*>& mathObjects, bool win);
    /// True only when the evaluator gives the boolean true; syntax and evaluation errors (two
    /// "=", a division by zero, an overflow) count as false.
    static bool ComputeMath(const std::string& mathString);
    /// The end of a won puzzle (a delayed call).
    void OnWin();

    void Start() override;
    void Update() override;

private:
    /// The statistics' record of this win, with the keys in `gone` deleted in the same
    /// transaction, durable on return.
    static void RecordSolve(const PlayTally& tally, const std::vector<std::string>& gone);
    static void OnModeWin(const ModeBoard& board);

    /// Which equations IsWin() found correct, last time and the time before (for the words of
    /// an equation that has just turned true).
    std::vector<bool> correct_;
    std::vector<bool> correctBefore_;
};

}  // namespace sumcross
