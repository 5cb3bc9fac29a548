// The player's way from level to level, replayed into the real game binary: the back key, the
// win menu's "Next", the map's Play button naming its level, a tap on a locked node, the first
// board's drag hint and the win moment.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "content/WinCelebration.h"
#include "game/LevelsData.h"
#include "game/UserData.h"
#include "platform/store/PlayerPrefs.h"

using testsupport::ActiveNamed;
using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;

namespace {

/// Writes progress into a data directory before the game runs in it.
void StoreProgress(const std::filesystem::path& dir, const std::map<std::string, int>& wins,
                   const std::string& current) {
    // The store is reached through static calls, so it is opened on this directory, written and
    // closed again before the caller starts the game there.
    platform::PlayerPrefs::Open(dir);
    for (const auto& [level, count] : wins) {
        platform::PlayerPrefs::SetInt(sumcross::UserData::WinsKey(level), count);
    }
    // An empty `current` leaves the current level unset, which is how the "a new player" case
    // differs from one who has +1 stored but not won.
    if (!current.empty()) {
        sumcross::UserData::SetCurrentLevel(current);
    }
    platform::PlayerPrefs::Flush();
    platform::PlayerPrefs::Close();
}

// Reads what a finished run left behind. The level is copied into a string before the store
// closes, so the result does not depend on it being open.
std::string StoredCurrentLevel(const std::filesystem::path& dir) {
    platform::PlayerPrefs::Open(dir);
    std::string level = sumcross::UserData::GetCurrentLevel();
    platform::PlayerPrefs::Close();
    return level;
}

// Each block takes a fresh directory, so a pause saved by one run cannot reach the next. The run
// lasts 10 to 20 frames beyond the last key press, which gives the game time to react before the
// dump.
TEST(PlayerFlowReplay, BackPausesAPuzzleResumesItAndAsksToQuitOnTheMap) {
    {
        testsupport::TempDir dir;
        ReplayScript script;
        script.Back(10);
        const ReplayResult r = RunReplay(dir.path(), script, 20, "--level '+1'");
        EXPECT_EQ(r.dump["gameState"], "Paused") << "one back press pauses the puzzle";
        EXPECT_EQ(r.Widget("ResumeButton")["visible"], true);
    }
    {
        testsupport::TempDir dir;
        ReplayScript script;
        script.Back(10);
        script.Back(30);
        const ReplayResult r = RunReplay(dir.path(), script, 40, "--level '+1'");
        EXPECT_EQ(r.dump["gameState"], "Playing") << "a second back press resumes it";
        EXPECT_EQ(r.dump["modalOpen"], false);
    }
    {
        // With no --level argument the game starts on the map, so the same key at the same frame
        // meets a different screen than in the blocks above.
        testsupport::TempDir dir;
        ReplayScript script;
        script.Back(10);
        const ReplayResult r = RunReplay(dir.path(), script, 30, "");
        EXPECT_EQ(r.dump["scene"], "LevelsMap");
        EXPECT_EQ(r.Widget("QuitMenuScreen")["visible"], true) << "the map asks to quit";
    }
}

/// Drags for solving the one-row board of "+1" as the game shows it at frame 5 (seed 7).
ReplayScript SolveFirstLevel(int& frame) {
    // A short run without input serves two purposes: its dump tells where tiles and cells are, and
    // the save it leaves in the scratch directory holds the equation. The drags fit later runs
    // only because those get the same board.
    testsupport::TempDir scratch;
    const ReplayResult look = RunReplay(scratch.path(), ReplayScript{}, 5, "--level '+1'");
    platform::PlayerPrefs::Open(scratch.path());
    const std::string solution = (*sumcross::UserData::GetGameSave("+1")->equationStrings)[0];
    platform::PlayerPrefs::Close();

    ReplayScript script;
    // Input starts at frame 10, after the 5 frames of the look. AddDragsFilling moves `frame` on
    // as it adds drags, so callers time their own input and run lengths from the value it ends
    // with.
    frame = 10;
    testsupport::AddDragsFilling(
        script, look,
        [&solution](const nlohmann::json& cell) { return solution[cell["cell"][0].get<size_t>()]; },
        frame);
    return script;
}

// The game is played twice with the same drags. The first run shows where the menu's buttons are,
// the second repeats the win in a new directory and adds the tap on "Next".
TEST(PlayerFlowReplay, AWinOffersNextFirstAndNextStartsTheNextLevel) {
    int frame = 0;
    ReplayScript script = SolveFirstLevel(frame);
    // Declared outside the block so that the dump outlives the directory it was made in.
    ReplayResult won;
    {
        testsupport::TempDir dir;
        won = RunReplay(dir.path(), script, frame + 40, "--level '+1'");
    }
    ASSERT_EQ(won.dump["gameState"], "Win") << won.output;
    const nlohmann::json next = won.Widget("NextButton");
    const nlohmann::json again = won.Widget("PlayAgainButton");
    const nlohmann::json map = won.Widget("WinMapButton");
    ASSERT_EQ(next["visible"], true) << "+2 is open after +1: the menu offers it";
    EXPECT_EQ(again["visible"], true);
    EXPECT_EQ(map["visible"], true);
    // First (highest on the screen, y down) and largest.
    EXPECT_LT(next["screenRect"][1].get<double>(), again["screenRect"][1].get<double>());
    EXPECT_LT(again["screenRect"][1].get<double>(), map["screenRect"][1].get<double>());
    // Entries 2 and 3 of a screenRect are width and height, so this compares areas.
    EXPECT_GT(next["screenRect"][2].get<double>() * next["screenRect"][3].get<double>(),
              again["screenRect"][2].get<double>() * again["screenRect"][3].get<double>());

    const auto [nx, ny] = ReplayResult::Centre(next);
    // The tap comes at the frame where the first run was dumped, so the button is where it was
    // measured. Twenty more frames let the next level open.
    script.Tap(frame + 40, nx, ny);
    testsupport::TempDir dir;
    const ReplayResult r = RunReplay(dir.path(), script, frame + 60, "--level '+1'");
    EXPECT_EQ(r.dump["scene"], "EmptySimple");
    EXPECT_EQ(r.dump["gameState"], "Playing");
    EXPECT_EQ(r.Widget("levelValue")["text"], "+2");
    EXPECT_EQ(StoredCurrentLevel(dir.path()), "+2");
}

// Every case runs the game twice on one directory: once untouched to read the caption and find the
// button, once to tap it. Caption and started level are checked separately, so a button that names
// one level and opens another fails.
TEST(PlayerFlowReplay, ThePlayButtonNamesTheLevelItStarts) {
    struct Case {
        const char* what;
        std::map<std::string, int> wins;
        std::string current;
        std::string caption;
        std::string started;
    } cases[] = {
        {"a new player", {}, "", "Play +1", "+1"},
        {"+1 current and not yet won", {}, "+1", "Play +1", "+1"},
        {"+1 completed: its next level", {{"+1", 1}}, "+1", "Play +2", "+2"},
        {"+2 completed: the first of its next levels",
         {{"+1", 1}, {"+2", 1}},
         "+2",
         "Play +3",
         "+3"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        StoreProgress(dir.path(), c.wins, c.current);
        const ReplayResult map = RunReplay(dir.path(), ReplayScript{}, 10, "");
        ASSERT_EQ(map.dump["scene"], "LevelsMap") << c.what;
        nlohmann::json caption;
        for (const nlohmann::json& w : map.dump["widgets"]) {
            // The name alone does not single out the Play button's caption, so the text must also
            // begin with "Play"; `rfind` with position 0 matches only at the start. Widgets
            // without text count as empty and are passed over.
            if (w["name"] == "Caption" && w.value("text", "").rfind("Play", 0) == 0) {
                caption = w;
            }
        }
        EXPECT_EQ(caption.value("text", ""), c.caption) << c.what;

        ReplayScript script;
        const auto [x, y] = ReplayResult::Centre(map.Widget("PlayButton"));
        script.Tap(10, x, y);
        const ReplayResult played = RunReplay(dir.path(), script, 20, "");
        EXPECT_EQ(played.dump["scene"], "EmptySimple") << c.what;
        EXPECT_EQ(played.Widget("levelValue")["text"], c.started) << c.what;
    }
}

// One script is run for two lengths: 14 frames stops 4 frames after the tap, during the shake, and
// 60 frames stops well after it. Both use the same directory, so the stored level checked at the
// end has been through both taps.
TEST(PlayerFlowReplay, ALockedNodeShakesAndSaysWhatOpensItAndStartsNothing) {
    testsupport::TempDir dir;
    StoreProgress(dir.path(), {}, "+1");
    const ReplayResult map = RunReplay(dir.path(), ReplayScript{}, 5, "");
    const nlohmann::json node = map.Object("Level +2");
    ASSERT_FALSE(node.is_null());
    const auto [x, y] = ReplayResult::Centre(node);

    // The node's parts (sphere and label) in tree order right after the node itself.
    const auto sphereX = [](const ReplayResult& r) {
        const nlohmann::json& objects = r.dump["objects"];
        // Written as `i + 1 < size` so that the entry after the node exists, and so that an empty
        // list does not wrap around as `size - 1` would.
        for (size_t i = 0; i + 1 < objects.size(); ++i) {
            if (objects[i]["name"] == "Level +2") {
                return ReplayResult::Centre(objects[i + 1]).first;
            }
        }
        return -1.0;
    };
    ReplayScript script;
    script.Tap(10, x, y);
    const ReplayResult shaking = RunReplay(dir.path(), script, 14, "");
    // Half a window point is the limit both ways: more than that from the resting centre counts as
    // shaking, less counts as back in place.
    EXPECT_GT(std::abs(sphereX(shaking) - x), 0.5) << "the node shakes";
    EXPECT_EQ(shaking.Widget("Toast")["visible"], true);
    EXPECT_EQ(shaking.Widget("Text")["text"], "Addition basics 2\nFinish +1 first")
        << "the level's name and what opens it";

    const ReplayResult after = RunReplay(dir.path(), script, 60, "");
    EXPECT_EQ(after.dump["scene"], "LevelsMap") << "nothing started";
    EXPECT_NEAR(sphereX(after), x, 0.5) << "the shake ends where the node was";
    EXPECT_EQ(StoredCurrentLevel(dir.path()), "+1") << "nothing stored";
}

/// The win menu's card (the first "Card" after "WinMenu" in tree order).
nlohmann::json WinCard(const ReplayResult& r) {
    bool inWinMenu = false;
    for (const nlohmann::json& o : r.dump["objects"]) {
        // Once set, the flag stays set, so cards listed before the win menu are skipped and the
        // first one after it is returned.
        inWinMenu = inWinMenu || o["name"] == "WinMenu";
        if (inWinMenu && o["name"] == "Card") {
            return o;
        }
    }
    // A null result still fails the callers' checks: indexing it gives null, which equals neither
    // true nor false.
    return nullptr;
}

// A moment is observed by replaying the whole script from the start and ending the run there,
// since the dump shows only the last state. A shorter run simply never reaches the later drags.
TEST(PlayerFlowReplay, TheFirstBoardShowsTheDragUntilATileLandsAndAWinCelebratesOnce) {
    int frame = 0;
    const ReplayScript script = SolveFirstLevel(frame);
    // `frame` ends 29 past the last release, so a run of `frame + 40`, as in the test of the win
    // menu, ends 69 frames after it, when the celebration is over.
    const int lastRelease = frame - 29;  // the last drag's "up"
    const auto at = [&](int frames, const std::filesystem::path& dir) {
        return RunReplay(dir, script, frames, "--level '+1'");
    };
    {
        // The first drag starts at frame 10, so 9 frames end before any input.
        testsupport::TempDir dir;
        EXPECT_EQ(ActiveNamed(at(9, dir.path()).dump, "FirstDragGhost"), 1) << "before any drag";
    }
    {
        testsupport::TempDir dir;
        EXPECT_EQ(ActiveNamed(at(30, dir.path()).dump, "FirstDragGhost"), 0)
            << "gone once the first tile is in its cell";
        // This run must share the directory of the one before it: only what was stored there can
        // tell the game that the hint has done its work.
        const ReplayResult again = RunReplay(dir.path(), ReplayScript{}, 9, "--level '+1'");
        EXPECT_EQ(ActiveNamed(again.dump, "FirstDragGhost"), 0) << "and never shown again";
    }

    struct Moment {
        int after;  // frames after the last release
        const char* what;
        std::string state;
        int sparks;
        bool card;
    } moments[] = {
        {-1, "just before the win", "Playing", 0, false},
        {1, "the win: sparks rise, no menu yet", "Win", sumcross::content::WinCelebration::SPARKS,
         false},
        {14, "the card entering", "Win", sumcross::content::WinCelebration::SPARKS, true},
        {32, "the card at rest", "Win", sumcross::content::WinCelebration::SPARKS, true},
        {60, "the celebration over", "Win", 0, true},
        {90, "and not played again", "Win", 0, true},
    };
    nlohmann::json entering, resting;
    for (const Moment& m : moments) {
        // A new directory for each moment, so that the drags meet an unsolved board and the win
        // happens afresh.
        testsupport::TempDir dir;
        const ReplayResult r = at(lastRelease + m.after, dir.path());
        EXPECT_EQ(r.dump["gameState"], m.state) << m.what;
        EXPECT_EQ(ActiveNamed(r.dump, "Spark"), m.sparks) << m.what;
        EXPECT_EQ(WinCard(r)["active"], m.card) << m.what;
        // 14 and 32 repeat rows of the table above and must change with them; otherwise the
        // rectangle is never taken and stays null.
        if (m.after == 14) {
            entering = WinCard(r)["screenRect"];
        } else if (m.after == 32) {
            resting = WinCard(r)["screenRect"];
        }
    }
    // It moves in: below and smaller while it enters, then where it rests.
    ASSERT_FALSE(entering.is_null());
    // With y down, a larger y is lower on the screen: the entering card must be more than one
    // point below its resting place, and narrower.
    EXPECT_GT(entering[1].get<double>(), resting[1].get<double>() + 1) << entering << resting;
    EXPECT_LT(entering[2].get<double>(), resting[2].get<double>()) << entering << resting;
}

}  // namespace
