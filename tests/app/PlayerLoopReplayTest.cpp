// Ways the game once stranded a player, replayed into the real game binary: a tile dropped on a
// control stayed under it, the speaker showed the opposite of what the mixer did after a way
// through the map, and a narrower window cut the board off.
#include <gtest/gtest.h>

#include <string>

#include "../TempDir.h"
#include "ReplayRun.h"
#include "platform/render/Image.h"

using testsupport::ReplayResult;
using testsupport::ReplayScript;
using testsupport::RunReplay;
using testsupport::WindowRect;

namespace {

// Runs the real game headless over scripted input and judges it by the JSON scene dump written
// when the run ends. A run shows just its last frame, so the first two tests replay one script
// with different frame counts to look at several moments of it. The points to press come from the
// dump of an earlier run, which holds good because RunReplay uses the same default seed for both.
constexpr const char* HUD[] = {"HintButton", "PauseButton", "UndoButton", "levelValue",
                               "levelProgressSlider"};

TEST(PlayerLoopReplay, ATileDroppedOnAControlOrALabelSlidesClearOfIt) {
    for (const char* control : HUD) {
        // Each run in a new data directory: a stored board would be scattered afresh.
        testsupport::TempDir lookDir, heldDir, afterDir;
        const ReplayResult look = RunReplay(lookDir.path(), ReplayScript{}, 5, "--level '+1'");
        ASSERT_FALSE(look.dump["tiles"].empty());
        const auto [fx, fy] = ReplayResult::Centre(look.dump["tiles"][0]);
        const auto [tx, ty] = ReplayResult::Centre(look.Widget(control));

        ReplayScript script;
        // The press falls on frame 10, the ten moves on 11 to 20 and the release on 21. So the
        // 20-frame run below stops with the tile still held, and the 90-frame run goes on for 69
        // frames after the release.
        script.Drag(10, fx, fy, tx, ty);
        // Held there just before the release, the tile does lie on the control.
        const ReplayResult held = RunReplay(heldDir.path(), script, 20, "--level '+1'");
        // Guards the final check: if the drag missed the control, the tile could be clear of it
        // anyway and the test would prove nothing.
        EXPECT_TRUE(
            WindowRect::Of(held.dump["tiles"][0]).Overlaps(WindowRect::Of(held.Widget(control))))
            << control;
        // A second after the release: time for the slide to a free spot.
        const ReplayResult after = RunReplay(afterDir.path(), script, 90, "--level '+1'");
        EXPECT_EQ(after.dump["gameState"], "Playing") << "the drop pressed nothing";
        for (const nlohmann::json& tile : after.dump["tiles"]) {
            for (const char* name : HUD) {
                EXPECT_FALSE(WindowRect::Of(tile).Overlaps(WindowRect::Of(after.Widget(name))))
                    << "dropped on " << control << ", a " << tile["symbol"] << " lies under "
                    << name << " at " << tile["screenRect"];
            }
        }
    }
}

TEST(PlayerLoopReplay, TheSpeakerShowsTheMixerAfterThePauseMenuTheMapAndBack) {
    testsupport::TempDir scratch;
    ReplayScript pause;
    pause.Back(3);
    const ReplayResult paused = RunReplay(scratch.path(), pause, 10, "--level '+1'");
    const auto [sx, sy] = ReplayResult::Centre(paused.Widget("SoundToggle"));
    const auto [mx, my] = ReplayResult::Centre(paused.Widget("PauseMapButton"));
    // Without --level the run is expected to end on the map, where PlayButton is found. It shares
    // scratch with the run before, so it starts from whatever that one stored.
    const ReplayResult map = RunReplay(scratch.path(), ReplayScript{}, 5, "");
    const auto [px, py] = ReplayResult::Centre(map.Widget("PlayButton"));

    // Mute in the pause menu, go to the map, play the level again, open the pause menu.
    ReplayScript script;
    script.Back(10);
    script.Tap(20, sx, sy);
    script.Tap(30, mx, my);
    script.Tap(60, px, py);
    script.Back(90);
    script.Tap(100, sx, sy);
    // Each stop lies between or after the inputs it judges: frame 25 after the mute tap at 20 and
    // before the map tap at 30, frame 95 after the second Back at 90, frame 110 after the last
    // speaker tap at 100. Silence is expected as -80 dB, full volume as 0.
    struct Check {
        int frames;
        const char* what;
        bool iconOn;
        float db;
    } checks[] = {
        {25, "muted in the pause menu", false, -80},
        {95, "the pause menu of the level started from the map", false, -80},
        {110, "the first tap there unmutes", true, 0},
    };
    for (const Check& c : checks) {
        testsupport::TempDir dir;
        // A fresh directory for each stop, so a mute stored by one run cannot flip what the toggle
        // does in the next.
        const ReplayResult r = RunReplay(dir.path(), script, c.frames, "--level '+1'");
        ASSERT_EQ(r.dump["scene"], "EmptySimple") << c.what;
        EXPECT_EQ(r.dump["gameState"], "Paused") << c.what;
        EXPECT_EQ(r.Widget("SoundOn")["visible"], c.iconOn) << c.what;
        EXPECT_EQ(r.Widget("SoundOff")["visible"], !c.iconOn) << c.what;
        EXPECT_EQ(r.dump["masterVolumeDb"], c.db) << c.what;
    }
}

TEST(PlayerLoopReplay, AResizedWindowFitsTheBoardAndTheHudAsALaunchAtThatSizeWould) {
    struct Case {
        const char* level;
        int width, height;  // points
    } cases[] = {{"+1", 300, 960}, {"+#+", 360, 640}, {"+++1", 540, 700}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        testsupport::TempDir resizedDir, launchedDir;
        ReplayScript script;
        // Resized at frame 20 and run to 80, the game gets 60 frames at the new size, as many as
        // the launched run has in all.
        script.Resize(20, c.width, c.height);
        const std::filesystem::path shot = resizedDir.path() / "resized.png";
        const ReplayResult resized = RunReplay(
            resizedDir.path(), script, 80,
            std::string("--level '") + c.level + "' --screenshot '" + shot.string() + "'");
        const ReplayResult launched =
            RunReplay(launchedDir.path(), ReplayScript{}, 60,
                      std::string("--level '") + c.level + "' --size " + size);
        const std::string what = std::string(c.level) + " resized to " + size;

        auto image = platform::Image::Load(shot.string());
        ASSERT_TRUE(image) << what;
        EXPECT_EQ(image->width(), c.width) << what << ": the frame takes the new size";
        EXPECT_EQ(image->height(), c.height) << what;

        const WindowRect window{0, 0, static_cast<double>(c.width), static_cast<double>(c.height)};
        ASSERT_EQ(resized.dump["cells"].size(), launched.dump["cells"].size());
        for (size_t i = 0; i < resized.dump["cells"].size(); ++i) {
            const nlohmann::json& got = resized.dump["cells"][i]["screenRect"];
            const nlohmann::json& want = launched.dump["cells"][i]["screenRect"];
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(got[k].get<double>(), want[k].get<double>(), 0.5)
                    << what << ": cell " << i << " at " << got << ", launched at " << want;
            }
            // Needed besides the comparison: two layouts that agree could both run off the window.
            EXPECT_TRUE(WindowRect::Of(resized.dump["cells"][i]).Inside(window))
                << what << ": cell " << i << " at " << got;
        }
        for (const char* name : HUD) {
            // Copied, not bound by reference as for the cells: Widget returns a temporary, and a
            // reference into it would dangle after this statement.
            const nlohmann::json got = resized.Widget(name)["screenRect"];
            const nlohmann::json want = launched.Widget(name)["screenRect"];
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(got[k].get<double>(), want[k].get<double>(), 0.5)
                    << what << ": " << name << " at " << got << ", launched at " << want;
            }
            for (const char* other : HUD) {
                // Compares addresses, not text; that is enough because both loops walk the same
                // HUD array, so an entry meets itself with the same pointer.
                if (name != other) {
                    EXPECT_FALSE(WindowRect::Of(resized.Widget(name))
                                     .Overlaps(WindowRect::Of(resized.Widget(other))))
                        << what << ": " << name << " over " << other;
                }
            }
        }
    }
}

}  // namespace
