/*
 * Evaluates the equations on each frame of play from the characters of their linked tiles, colours
 * the tiles and publishes the results to the board's model. When all are true, Update stores the
 * win and changes the game state at once, then schedules OnWin by name for what follows, such as
 * analytics, the next puzzle or a menu. The results of the previous frame are kept beside the
 * current ones, so an equation is announced only when it turns true.
 */
#include "board/WinChecker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/BoardWords.h"
#include "board/LinkageUtils.h"
#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "board/PlayClock.h"
#include "game/BoardPlacement.h"
#include "game/LastGameState.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "game/ModeManager.h"
#include "game/PlayStats.h"
#include "game/PlayedBoard.h"
#include "game/UserData.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/eval/ExpressionEvaluator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Analytics.h"
#include "ui/MenuManager.h"
#include "ui/UiUtils.h"

namespace sumcross {

WinChecker::WinChecker() {
    // Makes OnWin callable by name; the string must match the one Update passes to Invoke.
    ExposeMethod("OnWin", &WinChecker::OnWin);
}

void WinChecker::Start() {
    gameEngine = GameEngine::gameEngineInstance;
}

void WinChecker::Update() {
    GameEngine* engine = gameEngine.Get();
    if (engine == nullptr || engine->GameState() != GameState::Playing) {
        return;
    }
    // The default colour goes on first and IsWin then paints over it. That way a tile that has
    // left a true equation loses its colour without being tracked; in the other order the reset
    // would wipe out the correct colour.
    UpdateColors(LinkageUtils::FindAllMathObjects(), false);
    const bool win = IsWin();
    for (std::size_t i = 0; i < correct_.size(); ++i) {
        // An index past the end of the older list counts as false before, so on the very first
        // check an equation that is already true is announced too.
        if (correct_[i] && (i >= correctBefore_.size() || !correctBefore_[i])) {
            BoardWords::EquationTurnedTrue(i);
        }
    }
    correctBefore_ = correct_;
    if (!win) {
        return;
    }
    BoardWords::Won();
    UiUtils::DisableHint();
    if (platform::SceneObject* sound = platform::SceneManager::ActiveScene().Find(WIN_SOUND)) {
        if (auto* source = sound->GetComponent<platform::AudioSource>()) {
            source->Play();
        }
    }
    // From the next frame on Update returns at its state test, so the win is not stored or
    // scheduled again while OnWin is pending.
    engine->SetGameState(GameState::Win);
    if (const ModeBoard* mode = PlayedBoard::Mode()) {
        // The solve, and the mode's kept placement and time gone, in one transaction: a stop
        // before OnWin must not leave a solved board to be won again.
        RecordSolve(engine->tally, {PlayedBoard::PlacementKey(),
                                    UserData::ModeKey(mode->mode.Name(), PlayClock::TALLY_PART)});
    } else {
        // The win, the save and the placement change in one transaction at this moment: a stop
        // before OnWin must not leave a solved board to be won again.
        UserData::CountWin();
        UiUtils::UpdateLevelProgress();
        RecordSolve(engine->tally, {});
    }
    Invoke("OnWin", ON_WIN_DELAY);
}

void WinChecker::RecordSolve(const PlayTally& tally, const std::vector<std::string>& gone) {
    SolveRecord solve;
    solve.date = FormatCivilDate(ModeManager::Today());
    if (const ModeBoard* mode = PlayedBoard::Mode()) {
        solve.mode = mode->mode.Name();
        if (mode->mode.daily) {
            // A daily board is filed under its own date, which differs from today's when it is
            // finished on another day.
            solve.date = FormatCivilDate(mode->date);
        }
    } else {
        solve.mode = "level";
        const LevelDef* level = LevelManager::currentLevel;
        // With no level definition loaded, the player's stored current level names the record.
        solve.level = level != nullptr ? level->levelId : UserData::GetCurrentLevel();
    }
    // Time is stored in rounded tenths of a second, so 83.26 s becomes 833. This and the two
    // counts below are capped at the record's limits.
    solve.tenths = std::min<int64_t>(std::llround(tally.seconds * 10), SolveRecord::MAX_TENTHS);
    solve.moves = std::min(tally.moves, SolveRecord::MAX_COUNT);
    solve.hints = std::min(tally.hints, SolveRecord::MAX_COUNT);
    PlayStats::Record(solve, gone);
}

void WinChecker::OnModeWin(const ModeBoard& board) {
    if (board.mode.daily) {
        platform::Analytics::CustomEvent("DailyCompleted", {{"date", FormatCivilDate(board.date)}});
        if (auto* menus = platform::SceneManager::ActiveScene().FindObjectOfType<MenuManager>()) {
            menus->ShowDailyWinMenu();
        }
        return;
    }
    platform::Analytics::CustomEvent(
        "EndlessCompleted",
        {{"tier", std::string(TierName(board.tier))}, {"seed", std::to_string(board.seed)}});
    ModeManager::LoadNextEndless();
}

bool WinChecker::IsWin() {
    GameEngine* engine = gameEngine.Get();
    if (engine == nullptr) {
        return false;
    }
    // One false equation clears this for good; with no equations at all it stays true.
    bool win = true;
    correct_.clear();
    for (const Equation& equation : engine->equations) {
        correct_.push_back(IsEquationCorrect(equation));
        if (correct_.back()) {
            std::vector<platform::SceneObject*> tiles;
            for (PlaceHolder* cell : equation) {
                if (MathObject* tile = cell->linkedMathObject.Get()) {
                    tiles.push_back(&tile->Object());
                }
            }
            // Nothing is painted for a false equation, so a tile shared by a true and a false one
            // ends up in the correct colour whichever comes first.
            UpdateColors(tiles, true);
        } else {
            win = false;
        }
    }
    // Kept where the marks read it, with the links it was worked out for.
    engine->board.PublishCheck(correct_);
    return win;
}

bool WinChecker::IsEquationCorrect(const Equation& equation) const {
    const std::string s = GetMathString(equation);
    // Empty cells are skipped in the string, so a shorter string means a gap. Without this test
    // six cells holding 1, nothing, +, 2, = and 3 would read as "1+2=3" and pass.
    if (s.size() != equation.size()) {
        return false;
    }
    return ComputeMath(s);
}

std::string WinChecker::GetMathString(const Equation& equation) {
    std::string s;
    for (const PlaceHolder* cell : equation) {
        if (const MathObject* tile = cell->linkedMathObject.Get()) {
            s.push_back(tile->MathSymbol);
        }
    }
    return s;
}

void WinChecker::UpdateColors(const std::vector<platform::SceneObject*>& mathObjects, bool win) {
    for (platform::SceneObject* tile : mathObjects) {
        if (auto* sprite = tile->GetComponent<platform::SpriteRenderer>()) {
            sprite->color = win ? CORRECT_COLOR : DEFAULT_COLOR;
        }
    }
}

bool WinChecker::ComputeMath(const std::string& mathString) {
    return platform::ExpressionEvaluator::Evaluate(mathString).IsTrue();
}

void WinChecker::OnWin() {
    if (const ModeBoard* mode = PlayedBoard::Mode()) {
        OnModeWin(*mode);
        return;
    }
    const LevelDef* level = LevelManager::currentLevel;
    const std::string levelId = level != nullptr ? level->levelId : UserData::GetCurrentLevel();
    platform::Analytics::CustomEvent("GameCompleted", {{"levelId", levelId}});
    const int32_t wins = UserData::GetLevelWins(UserData::GetCurrentLevel());
    const int32_t required = level != nullptr ? level->winsRequired : 1;
    // This win was already counted in Update. With three wins required, the first and second load
    // the level again, the third completes it, and later ones go straight to the menu.
    if (wins < required) {
        LevelManager::LoadCurrent();
        return;
    }
    // Equality rather than "at least" keeps further wins on a finished level from reporting its
    // completion again.
    if (wins == required) {
        platform::Analytics::CustomEvent("LevelCompleted", {{"levelId", levelId}});
        LastGameState::wonLevel = levelId;
    }
    if (auto* menus = platform::SceneManager::ActiveScene().FindObjectOfType<MenuManager>()) {
        menus->ShowWinMenu();
    }
}

}  // namespace sumcross
