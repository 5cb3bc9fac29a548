// The daily board, endless play and the statistics, replayed into the real game binary at the
// window sizes players hold: the map's buttons, the board the daily command prints, a solve by
// drags recorded with its time, the streak over days, endless boards one after another, the
// share line, the statistics chart, and a day of play that leaves every level key alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "game/ShareText.h"
#include "game/SolveRecord.h"
#include "game/StatsSummary.h"
#include "game/UserData.h"
#include "game/graded/CivilDate.h"
#include "platform/store/PlayerPrefs.h"

using testsupport::ActiveNamed;
using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;
using testsupport::RunSumcross;

namespace {

// The day is fixed and handed to the game with --today, so boards and streaks don't depend on when
// the tests run. Two places spell the same date out by hand, the expected share line and the
// command line of the level-key test, so a change here has to be made there too.
constexpr const char* TODAY = "2026-12-25";

struct Size {
    int width;
    int height;
    // For 320 by 568 this gives "--size 320x568", which goes straight into the game's arguments
    // and also labels failures.
    std::string Option() const {
        return "--size " + std::to_string(width) + "x" + std::to_string(height);
    }
};

// Phones upright and turned, a tablet-sized window and a desktop one.
constexpr Size SIZES[] = {{320, 568}, {360, 640}, {390, 844},  {432, 768},
                          {540, 960}, {844, 390}, {1920, 1080}};

using Solution = std::map<std::pair<int, int>, char>;

/// The cells of the board a command prints (`daily --date D`, `generate --tier T --seed N`),
/// with their characters.
Solution PrintedBoard(const std::string& command) {
    const testsupport::ProcessRun run = RunSumcross(command);
    EXPECT_EQ(run.status, 0) << run.output;
    Solution cells;
    // The false turns exceptions off: output that isn't JSON gives a discarded value, which fails
    // the object check below instead of throwing.
    const nlohmann::json board = nlohmann::json::parse(run.output, nullptr, false);
    EXPECT_TRUE(board.is_object()) << run.output;
    // Indexing a value that isn't an object would throw, so the failed board goes back empty and
    // the caller decides whether to stop.
    if (!board.is_object()) {
        return cells;
    }
    for (const nlohmann::json& equation : board["equations"]) {
        const int x = equation["position"][0];
        const int y = equation["position"][1];
        // Orientation 1 runs down, with y growing; other values run across, with x growing.
        const bool down = equation["orientation"] == 1;
        const std::string text = equation["text"];
        for (size_t i = 0; i < text.size(); ++i) {
            const int at = static_cast<int>(i);
            // "2+7=9" across from (3, 1) fills (3, 1) to (7, 1). Where two equations cross, both
            // write the same key, so the map holds one entry for the shared cell and its size
            // counts cells, not characters of text.
            cells[down ? std::make_pair(x, y + at) : std::make_pair(x + at, y)] = text[i];
        }
    }
    return cells;
}

// Empty when the command's output could not be read as a board.
Solution DailyBoard(const std::string& date) {
    return PrintedBoard("daily --date " + date);
}

/// The board on screen: each dumped cell with the character its solution wants (from
/// `solution`), and the dumped tiles' characters.
void ExpectBoardOnScreen(const ReplayResult& r, const Solution& solution, const std::string& at) {
    // Sets make the comparison independent of the order in which the game dumps its cells.
    std::set<std::pair<int, int>> shown;
    for (const nlohmann::json& cell : r.dump["cells"]) {
        shown.insert({cell["cell"][0].get<int>(), cell["cell"][1].get<int>()});
    }
    std::set<std::pair<int, int>> wanted;
    // A multiset, since a character such as 1 can be wanted in several cells and needs as many
    // tiles.
    std::multiset<char> symbols;
    for (const auto& [cell, symbol] : solution) {
        wanted.insert(cell);
        symbols.insert(symbol);
    }
    EXPECT_EQ(shown, wanted) << at << ": the cells are those of the daily command's board";
    std::multiset<char> tiles;
    for (const nlohmann::json& tile : r.dump["tiles"]) {
        // The dump holds the symbol as a string; its first byte is compared with the solution's
        // char.
        tiles.insert(tile["symbol"].get<std::string>()[0]);
    }
    EXPECT_EQ(tiles, symbols) << at << ": one tile per character of its solution";
}

/// Drags that fill the cells of the board as `look` shows it with its solution's tiles (the
/// first `limit` of them), starting at `frame` (which ends past the last drag).
void SolveByDrags(ReplayScript& script, const ReplayResult& look, const Solution& solution,
                  int& frame, size_t limit = SIZE_MAX) {
    // The drags are aimed at positions from `look`, so they work only in a run with the same
    // window size whose board is laid out as it was there. `at` throws when the screen has a cell
    // the solution lacks, so a wrong board ends the test here.
    testsupport::AddDragsFilling(
        script, look,
        [&solution](const nlohmann::json& cell) {
            return solution.at({cell["cell"][0].get<int>(), cell["cell"][1].get<int>()});
        },
        frame, limit);
}

/// The JSON lines `sumcross stats` prints for `dir` on `today`.
std::vector<nlohmann::json> Stats(const std::filesystem::path& dir, const std::string& today) {
    // The tests rely on the order of the output: one line per solve, oldest first, then a last
    // line with the streaks. A history of two solves therefore gives three lines.
    const testsupport::ProcessRun run =
        RunSumcross("stats --data-dir '" + dir.string() + "' --today " + today);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<nlohmann::json> lines;
    for (const std::string& line : run.Lines()) {
        // A line that doesn't parse still takes its place as a discarded value, so the line count
        // stays true and the later field checks fail.
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return lines;
}

/// Every stored key and value (the `prefs` listing).
std::map<std::string, nlohmann::json> Prefs(const std::filesystem::path& dir) {
    const testsupport::ProcessRun run = RunSumcross("prefs --data-dir '" + dir.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, nlohmann::json> prefs;
    for (const std::string& line : run.Lines()) {
        // Unlike in Stats, a line that isn't JSON throws here and ends the test.
        const nlohmann::json entry = nlohmann::json::parse(line);
        prefs[entry["key"]] = entry["value"];
    }
    return prefs;
}

// Counting in day numbers carries over month and year ends: seven days after 2026-12-25 is
// 2027-01-01. The date has to be a valid one, as the parsed result is dereferenced directly.
std::string NextDay(const std::string& date, int days = 1) {
    return sumcross::FormatCivilDate(
        sumcross::FromDayNumber(sumcross::DayNumber(*sumcross::ParseCivilDate(date)) + days));
}

/// Plays `arguments` by autoplay until `frames`, in `dir`.
testsupport::ProcessRun Autoplay(const std::filesystem::path& dir, const std::string& arguments,
                                 int frames = 2400) {
    // The fixed seed keeps runs repeatable. At 1/60 s a frame the default 2400 frames are 40
    // seconds of play, which has to be enough for autoplay to finish a board. Calls with the same
    // `dir` build on one another's stored history.
    const testsupport::ProcessRun run =
        RunSumcross("--headless --no-analytics --seed 3 --autoplay --frames " +
                    std::to_string(frames) + " --data-dir '" + dir.string() + "' " + arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    return run;
}

// The parameter is the window size, so the whole path from map to win is repeated for the entries
// of SIZES.
class ModesAtEverySize : public ::testing::TestWithParam<Size> {};

TEST_P(ModesAtEverySize, TheDailyButtonOpensTheDatesBoardAndADragSolveIsRecordedWithItsTime) {
    const Solution solution = DailyBoard(TODAY);
    ASSERT_FALSE(solution.empty());
    const Size size = GetParam();
    const std::string at = size.Option();
    testsupport::TempDir dir;
    const std::string args = at + " --today " + TODAY;
    // The first run has no input and just finds the button. The tap is then set at frame 10, where
    // this run stopped, so it meets the map as it was dumped.
    const ReplayResult map = RunReplay(dir.path(), ReplayScript{}, 10, args);
    const nlohmann::json button = map.Widget("DailyButton");
    ASSERT_EQ(button["visible"], true) << at << ": the map offers the daily board";
    ASSERT_EQ(map.Widget("StatsButton")["visible"], true) << at;
    const testsupport::WindowRect window{0, 0, static_cast<double>(size.width),
                                         static_cast<double>(size.height)};
    // The whole rectangle has to lie in the window, not just its centre, so a button cut off at a
    // narrow or low size fails.
    EXPECT_TRUE(testsupport::WindowRect::Of(button).Inside(window)) << at;

    ReplayScript script;
    const auto [bx, by] = ReplayResult::Centre(button);
    script.Tap(10, bx, by);
    // The script keeps its tap, and the drags are added to it later, so the final run repeats the
    // way from the map to the board.
    const ReplayResult look = RunReplay(dir.path(), script, 20, args);
    ASSERT_EQ(look.dump["scene"], "EmptySimple") << at << look.output;
    EXPECT_EQ(look.Widget("levelValue")["text"], "Daily") << at;
    EXPECT_NE(look.Widget("ModeCaption")["text"].get<std::string>().find(TODAY), std::string::npos)
        << at << ": the HUD shows the date";
    ExpectBoardOnScreen(look, solution, at);

    // Drags start at the frame where `look` was dumped, when the board is known to be up.
    int frame = 20;
    SolveByDrags(script, look, solution, frame);
    // The full script starts again from frame 0, so it gets an empty directory: nothing the two
    // looking runs stored can change the map, the time or the moves.
    testsupport::TempDir fresh;
    // The 40 extra frames give the game time to reach the win and put up its menu after the last
    // drag.
    const ReplayResult won = RunReplay(fresh.path(), script, frame + 40, args);
    ASSERT_EQ(won.dump["gameState"], "Win") << at << won.output;
    EXPECT_EQ(won.Widget("DailyWinMenu") != nullptr, true);
    EXPECT_EQ(won.Widget("ShareButton")["visible"], true) << at;

    const std::vector<nlohmann::json> stats = Stats(fresh.path(), TODAY);
    // One solve and the streak line.
    ASSERT_EQ(stats.size(), 2u) << at;
    EXPECT_EQ(stats[0]["mode"], "daily");
    EXPECT_EQ(stats[0]["date"], TODAY);
    EXPECT_EQ(stats[0]["hints"], 0);
    EXPECT_EQ(stats[0]["moves"], static_cast<int>(solution.size())) << "one drag a cell";
    // Play runs from the board's first frame to the last drop (1/60 s a frame).
    const double seconds = stats[0]["seconds"].get<double>();
    // The lower bound takes off the 20 frames before the drags, up to 40 after the last drop, and
    // 0.2 s of slack. The upper one starts at the tap, since the board can't open earlier. With
    // `frame` at 620 the time must lie between 9.13 and 10.17 seconds.
    EXPECT_GE(seconds, (frame - 40 - 20) / 60.0 - 0.2) << at;
    EXPECT_LE(seconds, (frame - 10) / 60.0) << at;
    EXPECT_EQ(stats[1], nlohmann::json::parse(R"({"streak":1,"bestStreak":1})")) << at;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ModesAtEverySize, ::testing::ValuesIn(SIZES),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, hence "320x568" with an x.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(ModesReplay, TheShareLineOfAScriptedSolveIsExact) {
    const Solution solution = DailyBoard(TODAY);
    testsupport::TempDir scratch;
    // --mode daily opens the board without the map, so the script needs no tap before its drags.
    const std::string args = std::string("--mode daily --today ") + TODAY;
    const ReplayResult look = RunReplay(scratch.path(), ReplayScript{}, 5, args);
    ReplayScript script;
    int frame = 10;
    SolveByDrags(script, look, solution, frame);
    testsupport::TempDir dir;
    // This run is played to learn where the share button stands once the board is won.
    const ReplayResult won = RunReplay(dir.path(), script, frame + 40, args);
    ASSERT_EQ(won.dump["gameState"], "Win") << won.output;
    const auto [sx, sy] = ReplayResult::Centre(won.Widget("ShareButton"));
    // The tap falls on the frame where the won run was dumped. The next run then plays everything
    // from the start in another empty directory, which is why the streak in the line is 1.
    script.Tap(frame + 40, sx, sy);
    testsupport::TempDir again;
    const ReplayResult shared = RunReplay(again.path(), script, frame + 60, args);

    const std::vector<nlohmann::json> stats = Stats(again.path(), TODAY);
    ASSERT_EQ(stats.size(), 2u);
    // Adding 0.5 before the cast rounds to the nearest tenth, so a product that lands just under
    // 834 still gives 834, not 833.
    const auto tenths = static_cast<int64_t>(stats[0]["seconds"].get<double>() * 10 + 0.5);
    // The line is written out here so that a change of wording shows up. Comparing the log with
    // DailyShareText alone would let both change together.
    const std::string line = "Sumcross daily 2026-12-25 \u2713 " +
                             sumcross::FormatPlayTime(tenths) + " \u00b7 no hints \u00b7 streak 1";
    // The newline in the searched text makes sure nothing follows the streak.
    EXPECT_NE(shared.output.find("[info] Shared: " + line + "\n"), std::string::npos)
        << shared.output;
    EXPECT_EQ(line, sumcross::DailyShareText(*sumcross::ParseCivilDate(TODAY), tenths, 0, 1));
    EXPECT_EQ(shared.Widget("DailyStreakText")["text"], "\u2605 Streak 1");
}

TEST(ModesReplay, TheStreakCountsConsecutiveDaysAndAGapStartsItAgain) {
    testsupport::TempDir dir;
    // The days are the 25th, 26th and 28th. Missing the 27th puts the streak back to 1, while the
    // best stays at 2.
    const struct {
        std::string day;
        int streak;
        int best;
    } days[] = {{TODAY, 1, 1}, {NextDay(TODAY), 2, 2}, {NextDay(TODAY, 3), 1, 2}};
    size_t solves = 0;
    for (const auto& d : days) {
        Autoplay(dir.path(), "--mode daily --today " + d.day);
        const std::vector<nlohmann::json> stats = Stats(dir.path(), d.day);
        // `solves` is raised inside the check, which evaluates it once, so from here on it counts
        // today's solve as well. On the second day it is 2: three lines are expected and stats[1]
        // is the new one.
        ASSERT_EQ(stats.size(), ++solves + 1) << d.day;
        EXPECT_EQ(stats[solves - 1]["date"], d.day);
        EXPECT_EQ(stats.back()["streak"], d.streak) << d.day;
        EXPECT_EQ(stats.back()["bestStreak"], d.best) << d.day;
    }
    // The last solve is on the 28th and the question is asked on the 30th, so the 29th passed
    // without one.
    EXPECT_EQ(Stats(dir.path(), NextDay(TODAY, 5)).back()["streak"], 0)
        << "a whole day unsolved ends the streak";
}

TEST(ModesReplay, AnEndlessWinGoesOnToTheTiersNextBoardAndBothAreInStats) {
    testsupport::TempDir dir;
    constexpr uint64_t FIRST = 1000;  // the player's sequence starts here
    // The sequence's start is written through the game's own store, which is closed again before
    // the game process opens the same directory.
    platform::PlayerPrefs::Open(dir.path());
    sumcross::UserData::SetModeText("endless:easy", "seed", std::to_string(FIRST));
    platform::PlayerPrefs::Close();
    const std::filesystem::path dump = dir.path() / "end.json";
    const testsupport::ProcessRun run =
        Autoplay(dir.path(),
                 std::string("--mode endless:easy --today ") + TODAY + " --dump-scene '" +
                     dump.string() + "'",
                 3000);
    const std::vector<nlohmann::json> stats = Stats(dir.path(), TODAY);
    // Two solves and the streak line are the least that shows one board following another.
    ASSERT_GE(stats.size(), 3u) << "two wins or more: " << run.output;
    const size_t wins = stats.size() - 1;
    for (size_t i = 0; i < wins; ++i) {
        EXPECT_EQ(stats[i]["mode"], "endless:easy") << stats[i];
        EXPECT_EQ(stats[i]["date"], TODAY);
    }
    // Each win moved the tier's sequence on by one board (the last one perhaps not yet, when
    // the run ended in the moment after a win), and the board on screen is the stored one.
    const uint64_t now =
        std::stoull(Prefs(dir.path()).at("mode.endless:easy.seed").get<std::string>());
    // After 4 wins from 1000 the stored seed is 1004, or 1003 if the run stopped before moving on.
    EXPECT_TRUE(now == FIRST + wins || now == FIRST + wins - 1) << now << " after " << wins;
    // Autoplay returns no dump, so the scene file is put into a ReplayResult by hand to make
    // Widget and ExpectBoardOnScreen usable.
    ReplayResult end;
    std::ifstream in(dump);
    end.dump = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(end.Widget("ModeCaption")["text"], "Easy");
    // The board is generated afresh from the stored seed, which ties the seed, the printing
    // command and the screen together.
    ExpectBoardOnScreen(end, PrintedBoard("generate --tier easy --seed " + std::to_string(now)),
                        "after " + std::to_string(wins) + " wins");
}

TEST(ModesReplay, TheMapOffersEndlessOnceTheFirstCrosswordIsWon) {
    for (const int wins : {0, 1}) {
        testsupport::TempDir dir;
        if (wins > 0) {
            platform::PlayerPrefs::Open(dir.path());
            // The win is written as a stored count, which saves playing the crossword first.
            platform::PlayerPrefs::SetInt(sumcross::UserData::WinsKey("+#"), wins);
            platform::PlayerPrefs::Close();
        }
        const ReplayResult map = RunReplay(dir.path(), ReplayScript{}, 10, "");
        const nlohmann::json button = map.Widget("EndlessButton");
        if (wins == 0) {
            // Missing and hidden are both accepted. The null test comes first because a missing
            // widget has no field to read.
            EXPECT_TRUE(button == nullptr || button["visible"] == false);
            continue;
        }
        ASSERT_EQ(button["visible"], true);
        ReplayScript script;
        const auto [ex, ey] = ReplayResult::Centre(button);
        script.Tap(10, ex, ey);
        // The script grows a tap at a time: frame 10 opens the menu, frame 30 picks the tier, and
        // each later run replays the earlier taps. The looks at 30 and 45 leave frames for the
        // screens to change.
        const ReplayResult menu = RunReplay(dir.path(), script, 30, "");
        const nlohmann::json hard = menu.Widget("EndlessHardButton");
        ASSERT_EQ(hard["visible"], true);
        const auto [hx, hy] = ReplayResult::Centre(hard);
        script.Tap(30, hx, hy);
        const ReplayResult board = RunReplay(dir.path(), script, 45, "");
        EXPECT_EQ(board.dump["scene"], "EmptySimple");
        EXPECT_EQ(board.Widget("levelValue")["text"], "Endless");
        EXPECT_EQ(board.Widget("ModeCaption")["text"], "Hard");
    }
}

TEST(ModesReplay, AHalfSolvedDailyBoardComesBackAsLeftWithItsTime) {
    const Solution solution = DailyBoard(TODAY);
    testsupport::TempDir dir;
    const std::string args = std::string("--mode daily --today ") + TODAY;
    const ReplayResult look = RunReplay(dir.path(), ReplayScript{}, 5, args);
    ReplayScript two;
    int frame = 10;
    // The limit of 2 leaves the board unfinished, so the game has something to bring back.
    SolveByDrags(two, look, solution, frame, 2);
    testsupport::TempDir play;
    // Played in its own directory, so the time kept there doesn't include the look. The 200 frames
    // have to reach past both drags.
    const ReplayResult left = RunReplay(play.path(), two, 200, args);
    ASSERT_EQ(left.dump["gameState"], "Playing");
    // No input in the same directory: whatever is in the cells now came from the store.
    const ReplayResult back = RunReplay(play.path(), ReplayScript{}, 5, args);
    int filled = 0;
    for (const nlohmann::json& cell : back.dump["cells"]) {
        // An empty cell may lack the field or hold null, so both are ruled out before counting.
        filled += cell.contains("linkedSymbol") && !cell["linkedSymbol"].is_null() ? 1 : 0;
    }
    EXPECT_EQ(filled, 2) << "the two placed tiles are back in their cells";
    const auto prefs = Prefs(play.path());
    const nlohmann::json tally =
        nlohmann::json::parse(prefs.at("mode.daily.tally").get<std::string>());
    // The first run lasted 200 frames, or 3.33 s. The bound of 3.25 s allows 5 frames for opening,
    // and a time started again by the second run's 5 frames would fall far short.
    EXPECT_GE(tally["seconds"].get<double>(), 195 / 60.0) << "the first run's time was kept";
    // Putting the stored tiles back must not count as moves.
    EXPECT_EQ(tally["moves"], 2);
}

/// A history with `perDay[i]` solves on the day 29 - i days before `today`.
void SeedHistory(const std::filesystem::path& dir, const std::array<int32_t, 30>& perDay) {
    std::string history;
    const int64_t today = sumcross::DayNumber(*sumcross::ParseCivilDate(TODAY));
    // Index 29 is today and index 0 is 2026-11-26, so the history is written oldest first.
    for (size_t i = 0; i < perDay.size(); ++i) {
        for (int32_t n = 0; n < perDay[i]; ++n) {
            sumcross::SolveRecord solve;
            // Modes take turns within a day: five solves give two daily, two level and one
            // endless.
            solve.mode = n % 3 == 0 ? "daily" : n % 3 == 1 ? "level" : "endless:hard";
            solve.level = solve.mode == "level" ? "+1" : "";
            solve.date = sumcross::FormatCivilDate(
                sumcross::FromDayNumber(today - 29 + static_cast<int64_t>(i)));
            // Times differ by day and by solve: the second solve on index 2 takes 600 + 74 + 11 =
            // 685 tenths, or 68.5 s.
            solve.tenths = 600 + 37 * static_cast<int64_t>(i) + 11 * n;
            solve.moves = 10;
            history += solve.ToJson() + "\n";
        }
    }
    platform::PlayerPrefs::Open(dir);
    // The whole history is one string under one key, with a JSON record on each line.
    platform::PlayerPrefs::SetString(sumcross::UserData::SOLVES_KEY, history);
    platform::PlayerPrefs::Close();
}

TEST(ModesReplay, TheStatisticsChartMatchesASeededHistoryInBothLooks) {
    std::array<int32_t, 30> perDay{};
    for (size_t i = 0; i < perDay.size(); ++i) {
        // This runs 3, 4, 5, 0, 1, 2 and repeats, so every count from 0 to 5 occurs on five days,
        // empty days among them, and the total is 75.
        perDay[i] = static_cast<int32_t>((i * 7 + 3) % 6);
    }
    // The busiest day, 5 here, sets the scale of the bars. It is divided by below, so the counts
    // must not all be zero.
    const int32_t most = *std::max_element(perDay.begin(), perDay.end());
    for (const char* theme : {"light", "dark"}) {
        // The smallest upright phone, a larger upright window and a turned phone stand for the
        // rest, since the runs are repeated for both themes.
        for (const Size& size : {SIZES[0], SIZES[4], SIZES[5]}) {
            testsupport::TempDir dir;
            SeedHistory(dir.path(), perDay);
            const std::string args = size.Option() + " --theme " + theme + " --today " + TODAY;
            const ReplayResult map = RunReplay(dir.path(), ReplayScript{}, 10, args);
            ReplayScript script;
            const auto [sx, sy] = ReplayResult::Centre(map.Widget("StatsButton"));
            script.Tap(10, sx, sy);
            const ReplayResult r = RunReplay(dir.path(), script, 40, args);
            const std::string at = size.Option() + " " + theme;
            ASSERT_EQ(r.Widget("StatsMenu") != nullptr, true) << at;
            // The chart's own height is that of a full bar, so the expected heights follow the
            // window size.
            const double tallest = testsupport::WindowRect::Of(r.Widget("StatsChart")).h;
            for (size_t d = 0; d < perDay.size(); ++d) {
                const nlohmann::json bar = r.Widget("Bar" + std::to_string(d));
                ASSERT_EQ(bar["visible"], true) << at << " bar " << d;
                const double h = testsupport::WindowRect::Of(bar).h;
                // In a chart 200 high, a day with 3 solves wants 200 * 3 / 5 = 120, and an empty
                // day still shows a stub of 6.
                const double want = perDay[d] == 0 ? tallest * 3 / 100 : tallest * perDay[d] / most;
                EXPECT_NEAR(h, want, 1.0) << at << " bar " << d << " of " << perDay[d];
            }
            int total = 0;
            for (int32_t n : perDay) {
                total += n;
            }
            // stoi takes the number the text starts with and ignores the words after it; text with
            // no leading number throws.
            const int levels = std::stoi(r.Widget("LevelsSolvesText")["text"].get<std::string>());
            const int daily = std::stoi(r.Widget("DailySolvesText")["text"].get<std::string>());
            const int endless = std::stoi(r.Widget("EndlessSolvesText")["text"].get<std::string>());
            // The seeded history holds 25 level, 35 daily and 15 endless solves, and the three
            // texts together must come to 75.
            EXPECT_EQ(levels + daily + endless, total) << at;
        }
    }
}

TEST(ModesReplay, ADayOfDailyAndEndlessPlayLeavesEveryLevelKeyAlone) {
    testsupport::TempDir dir;
    platform::PlayerPrefs::Open(dir.path());
    // Stored progress of several kinds is set up first: a current level, win counts and a
    // half-played save. Without it there would be nothing for the modes to disturb.
    sumcross::UserData::SetCurrentLevel("+3");
    platform::PlayerPrefs::SetInt(sumcross::UserData::WinsKey("+3"), 2);
    platform::PlayerPrefs::SetInt(sumcross::UserData::WinsKey("+#"), 1);
    platform::PlayerPrefs::SetString(sumcross::UserData::SaveKey("+3"),
                                     R"({"equationStrings":["2+7=9"]})");
    platform::PlayerPrefs::Close();
    const auto before = Prefs(dir.path());

    // The game is started directly, not through Autoplay, because that turns analytics off and the
    // events are read at the end.
    const std::string analytics = "--data-dir '" + dir.path().string() + "'";
    for (const std::string mode : {"daily", "endless:medium"}) {
        const testsupport::ProcessRun run =
            RunSumcross("--headless --seed 5 --autoplay --frames 2000 --today 2026-12-25 --mode " +
                        mode + " " + analytics);
        ASSERT_EQ(run.status, 0) << run.output;
    }
    const auto after = Prefs(dir.path());
    for (const auto& [key, value] : after) {
        // Other keys may be new or changed, as the modes store their own data.
        if (key == "currentLevel" || key.starts_with("level.")) {
            // An assertion that stops the test, because the lookup on the next line would throw
            // for a key that wasn't there before.
            ASSERT_TRUE(before.count(key)) << key << " is new";
            EXPECT_EQ(value, before.at(key)) << key;
        }
    }
    // The loop above can't see a key that was removed, so the old keys are looked up in the new
    // listing, whatever their prefix.
    for (const auto& [key, value] : before) {
        EXPECT_TRUE(after.count(key)) << key << " went";
    }
    // Shows that solves really were recorded; a run that did nothing would also leave the level
    // keys alone.
    EXPECT_TRUE(after.count(sumcross::UserData::SOLVES_KEY));

    std::ifstream events(dir.path() / "analytics.jsonl");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    // Both modes ran in one directory, so their events are expected in the same file. A file that
    // couldn't be opened reads as empty text and fails here, before the two checks for absence
    // could pass on nothing.
    EXPECT_NE(text.find("\"event\":\"DailyCompleted\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"event\":\"EndlessCompleted\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"event\":\"GameCompleted\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"event\":\"LevelCompleted\""), std::string::npos) << text;
}

}  // namespace
