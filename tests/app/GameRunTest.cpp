// The game binary started with options, end to end: headless runs write their last frame, bad
// options and unknown levels exit 2 before anything opens.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../RunSumcross.h"
#include "TempDir.h"
#include "platform/render/Image.h"

namespace sumcross {
namespace {

using GameProcess = testsupport::ProcessRun;

// Runs the built game as a child process and judges it from outside, by its exit status, its
// output and the files it leaves. Most tests wait for the whole run through this helper; the
// signal test needs a game that is still running, so it starts one in the background and does its
// own waiting. Tests that play give each game a fresh temporary directory, so no progress carries
// over from one to another. Arguments travel as one string, which is why paths and level ids stand
// in single quotes.
GameProcess Sumcross(const std::string& arguments) {
    return testsupport::RunSumcross(arguments);
}

TEST(GameRun, HeadlessRunWritesTheLastFrameAtTheRequestedSize) {
    struct Case {
        const char* size;  // empty: the default
        int width, height;
    };
    for (const Case c : {Case{"", 540, 960}, Case{"--size 300x400", 300, 400}}) {
        testsupport::TempDir dir;
        const std::string shot = (dir.path() / "shot.png").string();
        // The size comes last, so the empty case adds just a trailing space and no option, and the
        // game falls back to its default size.
        const GameProcess run =
            Sumcross("--headless --frames 3 --screenshot '" + shot + "' --data-dir '" +
                     (dir.path() / "data").string() + "' " + c.size);
        ASSERT_EQ(run.status, 0) << run.output;
        auto image = platform::Image::Load(shot);
        ASSERT_TRUE(image) << run.output;
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        // The store was opened in the data directory.
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "prefs.sqlite3")) << run.output;
    }
}

TEST(GameRun, StartsALevelGivenById) {
    testsupport::TempDir dir;
    // The check takes two processes: this one plays and exits, then the prefs command reads the
    // same directory. Only what reached the disk can pass.
    const GameProcess run =
        Sumcross("--headless --frames 2 --no-analytics --level '+2' --data-dir '" +
                 dir.path().string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
    // The level became the current one (the progress store was written through).
    const GameProcess prefs = Sumcross("prefs --data-dir '" + dir.path().string() + "'");
    EXPECT_NE(prefs.output.find("currentLevel"), std::string::npos) << prefs.output;
    EXPECT_NE(prefs.output.find("+2"), std::string::npos) << prefs.output;
}

TEST(GameRun, UnusableDataDirectoryKeepsProgressInMemoryAndStillPlays) {
    testsupport::TempDir dir;
    // A plain file stands where the data directory should be, so the game can neither create the
    // directory nor open a store inside it.
    const std::filesystem::path file = dir.path() / "not-a-directory";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const GameProcess run = Sumcross("--headless --frames 2 --data-dir '" + file.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("progress is kept in memory for this run"), std::string::npos)
        << run.output;
}

TEST(GameRun, TermAndIntFinishTheFrameFlushAnalyticsAndExitZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TempDir dir;
        const std::filesystem::path events = dir.path() / "analytics.jsonl";
        const std::string log = (dir.path() / "log.txt").string();
        // The autoplay keeps every frame busy and sends events; no frame limit.
        const pid_t pid = testsupport::StartSumcross(
            "--headless --autoplay --level '+1' --data-dir '" + dir.path().string() + "'", log);
        // Must hold before the kill below: a pid of 0 would signal the test's own process group,
        // and -1 every process it may signal.
        ASSERT_GT(pid, 0);

        // Waits up to 600 times 50 ms, about 30 s, for the first event. The size is checked as
        // well because the file can exist before anything is written to it.
        for (int i = 0; i < 600; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (std::filesystem::exists(events) && std::filesystem::file_size(events) > 0) {
                break;  // it has won at least once
            }
        }
        // Taken before the signal goes out, so the printed time covers all of the shutdown.
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(pid, signal), 0);
        const int status = testsupport::WaitForExit(pid, std::chrono::seconds(5));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        // A status of -2 is handled as a game that is still running: it is killed and reaped. This
        // has to come before the assertion below, which leaves the test and would leave the
        // process behind.
        if (status == -2) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ASSERT_EQ(status, 0);
        // The time is shown, not judged: on a loaded machine (or under the sanitizers) a frame
        // may take longer; a game that ignored the signal would not stop at all.
        std::printf("signal %d: exited %.3f s after it\n", signal, seconds);
        // Read after the exit, when the file no longer grows. Each line must be whole JSON, so an
        // event cut off by the shutdown fails the test.
        std::ifstream in(events);
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        }
        EXPECT_GE(lines, 1) << "the events sent before the signal are in the file";
        std::ifstream logIn(log);
        const std::string logged((std::istreambuf_iterator<char>(logIn)),
                                 std::istreambuf_iterator<char>());
        EXPECT_NE(logged.find("Stopped by signal " + std::to_string(signal)), std::string::npos)
            << logged;
    }
}

TEST(GameRun, BadCommandLinesExitWithUsageStatus) {
    struct Case {
        const char* arguments;
        const char* mentions;
    };
    // 2147483648 is one more than a 32-bit int holds, and has to be named as out of range instead
    // of wrapping to a negative count. "nope" is well formed as an argument and fails only as a
    // level id, yet ends with the same status.
    for (const Case c :
         {Case{"--headless --frames 0", "--frames"},
          Case{"--headless --frames 2147483648", "from 1 to 2147483647"},
          Case{"--headless --size 10", "--size"}, Case{"--headless --bogus", "--bogus"},
          Case{"--headless --frames 1 --level nope", "unknown level \"nope\""},
          Case{"--ads sometimes", "--ads"}}) {
        const GameProcess run = Sumcross(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

TEST(GameRun, HelpListsCommandsAndOptions) {
    const GameProcess run = Sumcross("--help");
    ASSERT_EQ(run.status, 0);
    // The list is kept by hand: a new command or option is covered only once its word is added
    // here.
    for (const char* word :
         {"levels", "puzzles", "prefs", "--headless", "--frames", "--screenshot", "--size",
          "--data-dir", "--level", "--no-analytics", "--autoplay", "--ads", "--ads-game-id",
          "--seed", "--record", "--replay", "--dump-scene"}) {
        EXPECT_NE(run.output.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace sumcross
