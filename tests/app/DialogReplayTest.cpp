// Dialogs own the screen and answer the keyboard, replayed into the real game binary over the
// window sizes players hold: a tap anywhere on "Next" (its two ends included) moves on, play aids
// never take a dialog's press, Enter / Space press the first button, Tab and the arrows move a
// visible focus ring, Escape cancels where the dialog allows; the cell cursor starts on the
// first empty cell, steps on to the next empty one after a typed symbol and is gone after the
// win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"

using testsupport::ActiveNamed;
using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;
using testsupport::WindowRect;

namespace {

struct WindowSize {
    int w, h;
};
constexpr WindowSize SIZES[] = {{320, 568}, {360, 640}, {390, 844},  {432, 768},
                                {540, 960}, {844, 390}, {1920, 1080}};

/// The window size, and the level to start in (none: the map).
std::string Args(const WindowSize& size, const std::string& level = "") {
    const std::string window = "--size " + std::to_string(size.w) + "x" + std::to_string(size.h);
    return level.empty() ? window : window + " --level '" + level + "'";
}

std::string At(const WindowSize& size) {
    return " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
}

/// The first equation of the board a level starts with (seed 7), as stored by a short run.
std::string FirstEquation(const std::filesystem::path& dir, const WindowSize& size,
                          const std::string& level) {
    RunReplay(dir, ReplayScript{}, 3, Args(size, level));
    platform::PlayerPrefs::Open(dir);
    const auto save = sumcross::UserData::GetGameSave(level);
    platform::PlayerPrefs::Close();
    return save && save->equationStrings && !save->equationStrings->empty()
               ? (*save->equationStrings)[0]
               : "";
}

/// Frames after typing a one-row board until its win menu stands.
constexpr int TYPE_AT = 10;
constexpr int WON_AFTER = 120;

/// Cells whose centre the object's rectangle holds.
int CellUnder(const ReplayResult& r, const nlohmann::json& object) {
    const WindowRect ring = WindowRect::Of(object);
    for (size_t i = 0; i < r.dump["cells"].size(); ++i) {
        const auto [cx, cy] = ReplayResult::Centre(r.dump["cells"][i]);
        if (cx > ring.x && cx < ring.x + ring.w && cy > ring.y && cy < ring.y + ring.h) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

nlohmann::json ActiveObject(const ReplayResult& r, const std::string& name) {
    for (const nlohmann::json& o : r.dump["objects"]) {
        if (o["name"] == name && o["active"] == true) {
            return o;
        }
    }
    return nullptr;
}

TEST(DialogReplay, ATapAtEachEndOfNextMovesOnAtEverySize) {
    for (const WindowSize& size : SIZES) {
        testsupport::TempDir dir;
        const std::string solution = FirstEquation(dir.path(), size, "+1");
        ASSERT_FALSE(solution.empty()) << At(size);
        ReplayScript script;
        script.Type(TYPE_AT, solution);
        const int won = TYPE_AT + WON_AFTER;
        const ReplayResult card = RunReplay(dir.path(), script, won, Args(size, "+1"));
        ASSERT_EQ(card.dump["gameState"], "Win") << "typing the solution wins" << At(size);
        const nlohmann::json next = card.Widget("NextButton");
        ASSERT_EQ(next["visible"], true) << At(size);
        EXPECT_EQ(ActiveNamed(card.dump, "Cursor"), 0) << "no cursor after the win" << At(size);

        const WindowRect rect = WindowRect::Of(next);
        for (const double x : {rect.x + 2, rect.x + rect.w - 2}) {
            testsupport::TempDir run;
            ReplayScript tap = script;
            tap.Tap(won, x, rect.y + rect.h / 2);
            const ReplayResult r = RunReplay(run.path(), tap, won + 20, Args(size, "+1"));
            EXPECT_EQ(r.Widget("levelValue")["text"], "+2")
                << "a tap " << (x < rect.x + rect.w / 2 ? "at the left" : "at the right")
                << " end of Next" << At(size);
        }
    }
}

TEST(DialogReplay, NoPlayAidIsDrawnOverAnOpenDialog) {
    for (const WindowSize& size : SIZES) {
        testsupport::TempDir dir;
        ReplayScript script;
        script.Back(10);
        const ReplayResult r = RunReplay(dir.path(), script, 30, Args(size, "+#+"));
        ASSERT_EQ(r.Widget("ResumeButton")["visible"], true) << At(size);
        // Tree order is draw order: every widget of the pause menu comes after the aids.
        const nlohmann::json& widgets = r.dump["widgets"];
        int undo = -1, hint = -1, firstMenu = -1;
        for (int i = 0; i < static_cast<int>(widgets.size()); ++i) {
            const std::string name = widgets[i]["name"];
            undo = name == "UndoButton" ? i : undo;
            hint = name == "HintButton" ? i : hint;
            if (name == "PauseMenu" && firstMenu < 0) {
                firstMenu = i;
            }
        }
        ASSERT_GE(undo, 0);
        EXPECT_LT(undo, firstMenu) << At(size);
        EXPECT_EQ(widgets[undo]["interactable"], false)
            << "nothing to undo, and a dialog is open" << At(size);
        EXPECT_LT(hint, firstMenu) << At(size);
    }
}

TEST(DialogReplay, EnterPressesTheFirstButtonAndTabMovesAVisibleRing) {
    const WindowSize sizes[] = {{320, 568}, {390, 844}, {844, 390}};
    for (const WindowSize& size : sizes) {
        {
            // The win card: Enter (or Space) is "Next".
            testsupport::TempDir dir;
            const std::string solution = FirstEquation(dir.path(), size, "+1");
            for (const char* key : {"enter", "space"}) {
                testsupport::TempDir run;
                ReplayScript script;
                script.Type(TYPE_AT, solution);
                script.Key(TYPE_AT + WON_AFTER, key);
                const ReplayResult r =
                    RunReplay(run.path(), script, TYPE_AT + WON_AFTER + 20, Args(size, "+1"));
                EXPECT_EQ(r.Widget("levelValue")["text"], "+2") << key << At(size);
            }
        }
        testsupport::TempDir dir;
        ReplayScript script;
        script.Back(10);  // the pause menu: Resume, Map, then the sound and theme switches
        const ReplayResult paused = RunReplay(dir.path(), script, 20, Args(size, "+1"));
        EXPECT_EQ(paused.Widget("FocusRing"), nullptr) << "no ring before a key moves it";
        script.Key(20, "tab");
        const ReplayResult moved = RunReplay(dir.path(), script, 25, Args(size, "+1"));
        const nlohmann::json ring = moved.Widget("FocusRing");
        ASSERT_EQ(ring["visible"], true) << At(size);
        EXPECT_TRUE(WindowRect::Of(moved.Widget("PauseMapButton")).Inside(WindowRect::Of(ring)))
            << "Tab goes from Resume to Map" << At(size);

        ReplayScript round = script;
        for (int i = 0; i < 3; ++i) {  // Map -> sound -> theme -> Resume, round
            round.Key(26 + i, "down");
        }
        round.Key(30, "backtab");  // back to the theme switch
        round.Key(31, "up");       // and the sound toggle
        const ReplayResult turned = RunReplay(dir.path(), round, 35, Args(size, "+1"));
        EXPECT_TRUE(WindowRect::Of(turned.Widget("SoundToggle"))
                        .Inside(WindowRect::Of(turned.Widget("FocusRing"))))
            << At(size);

        script.Key(26, "enter");
        const ReplayResult left = RunReplay(dir.path(), script, 40, Args(size, "+1"));
        EXPECT_EQ(left.dump["scene"], "LevelsMap") << "Enter presses the focused Map" << At(size);
    }
}

TEST(DialogReplay, TheMapsQuestionAnswersTheKeysToo) {
    const WindowSize size{390, 844};
    testsupport::TempDir dir;
    ReplayScript script;
    script.Back(10);  // "Quit the game?": Quit, then Stay
    script.Key(20, "right");
    const ReplayResult asked = RunReplay(dir.path(), script, 25, Args(size));
    ASSERT_EQ(asked.Widget("QuitMenuScreen")["visible"], true);
    EXPECT_TRUE(WindowRect::Of(asked.Widget("StayButton"))
                    .Inside(WindowRect::Of(asked.Widget("FocusRing"))));
    script.Key(26, "space");
    const ReplayResult stayed = RunReplay(dir.path(), script, 35, Args(size));
    EXPECT_EQ(stayed.dump["scene"], "LevelsMap");
    EXPECT_EQ(stayed.dump["modalOpen"], false) << "Space pressed the focused Stay";
}

TEST(DialogReplay, EscapeCancelsOnlyWhereTheDialogAllows) {
    const WindowSize size{360, 640};
    testsupport::TempDir dir;
    const std::string solution = FirstEquation(dir.path(), size, "+1");
    ReplayScript script;
    script.Type(TYPE_AT, solution);
    script.Back(TYPE_AT + WON_AFTER);
    const ReplayResult r =
        RunReplay(dir.path(), script, TYPE_AT + WON_AFTER + 20, Args(size, "+1"));
    EXPECT_EQ(r.Widget("NextButton")["visible"], true)
        << "the win card stays: only its buttons lead on";

    testsupport::TempDir hint;
    const ReplayResult look = RunReplay(hint.path(), ReplayScript{}, 5, Args(size, "+1"));
    const auto [hx, hy] = ReplayResult::Centre(look.Widget("HintButton"));
    ReplayScript cancel;
    cancel.Tap(10, hx, hy);
    cancel.Back(30);
    const ReplayResult closed = RunReplay(hint.path(), cancel, 45, Args(size, "+1"));
    EXPECT_EQ(closed.dump["modalOpen"], false) << "the hint question is cancelled";
    EXPECT_EQ(closed.dump["gameState"], "Playing");
}

TEST(DialogReplay, TheCursorStartsOnTheFirstEmptyCellAndStepsToTheNextEmptyOne) {
    for (const WindowSize& size : {WindowSize{360, 640}, WindowSize{844, 390}}) {
        testsupport::TempDir dir;
        const std::string solution = FirstEquation(dir.path(), size, "+1");
        ASSERT_GE(solution.size(), 3u);
        // The first symbol by a keystroke, then the cursor comes: on the second cell, not the
        // filled first.
        ReplayScript script;
        script.Type(TYPE_AT, solution.substr(0, 1));
        script.Key(TYPE_AT + 60, "right");
        script.Key(TYPE_AT + 61, "left");
        const ReplayResult first = RunReplay(dir.path(), script, TYPE_AT + 70, Args(size, "+1"));
        ASSERT_FALSE(ActiveObject(first, "Cursor").is_null()) << At(size);
        // Typing moved it to cell 1 at once; "right" then went to cell 2 and "left" back to 1.
        EXPECT_EQ(CellUnder(first, ActiveObject(first, "Cursor")), 1) << At(size);
        EXPECT_EQ(first.dump["cells"][0]["linkedSymbol"], solution.substr(0, 1)) << At(size);

        // Backspace right after a typed symbol lifts nothing: the cursor is on an empty cell.
        ReplayScript lift;
        lift.Type(TYPE_AT, solution.substr(0, 1));
        lift.Key(TYPE_AT + 60, "backspace");
        const ReplayResult kept = RunReplay(dir.path(), lift, TYPE_AT + 100, Args(size, "+1"));
        EXPECT_EQ(kept.dump["cells"][0]["linkedSymbol"], solution.substr(0, 1))
            << "the placed tile stays" << At(size);

        // An arrow on a fresh board shows the cursor on the first empty cell.
        testsupport::TempDir fresh;
        ReplayScript arrow;
        arrow.Key(TYPE_AT, "down");
        const ReplayResult shown = RunReplay(fresh.path(), arrow, TYPE_AT + 5, Args(size, "+1"));
        EXPECT_EQ(CellUnder(shown, ActiveObject(shown, "Cursor")), 0) << At(size);
    }
}

}  // namespace
