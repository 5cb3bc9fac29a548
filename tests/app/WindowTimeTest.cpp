// A real window under Xvfb: the loop sleeps while the board is at rest, and game time still
// keeps up with the wall; SIGTERM and SIGINT end the sleep and write the scene dump.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "RunSumcross.h"
#include "TempDir.h"

namespace {

// Under the sanitizers a start on a loaded machine takes seconds of frames that each pass at
// most Host::MaxFrameSeconds on, too slow and too variable to time the idle against: there the
// run checks the signals and the dump, and the optimised build judges the clocks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// An X server on a display it picks itself (-displayfd), for as long as the object lives.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "600x1000x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            display_ += c;
        }
        ::close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    /// ":N", or empty when the server did not start.
    std::string Display() const { return display_.empty() ? "" : ":" + display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct WindowRun {
    int status = -2;
    double wallSeconds = 0;  // from the start to the signal
    nlohmann::json dump;
    std::string log;
};

// Starts the game in a window on `display`, lets it run for `seconds`, then sends `signal`.
// Starts the game in a window on `display`, lets it run for `seconds` (or, when `signal` is 0,
// up to `seconds` until it ends by itself), then sends `signal`.
WindowRun RunInWindow(const std::string& display, const std::string& arguments, double seconds,
                      int signal) {
    testsupport::TempDir dir;
    const std::string dumpFile = (dir.path() / "end.json").string();
    const std::string logFile = (dir.path() / "log.txt").string();
    const std::string command =
        "DISPLAY=" + display + " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec '" +
        SUMCROSS_BINARY + "' --no-analytics --data-dir '" + dir.path().string() +
        "' --dump-scene '" + dumpFile + "' " + arguments + " >'" + logFile + "' 2>&1";
    WindowRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid < 0) {
        return run;
    }
    if (signal != 0) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
        run.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, signal);
    }
    // A loop asleep with nothing scheduled must still wake for the signal.
    run.status =
        testsupport::WaitForExit(pid, std::chrono::duration<double>(signal != 0 ? 10.0 : seconds));
    if (run.status == -2) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    std::ifstream log(logFile);
    run.log.assign(std::istreambuf_iterator<char>(log), {});
    std::ifstream in(dumpFile);
    if (in) {
        run.dump = nlohmann::json::parse(in, nullptr, false);
    }
    return run;
}

TEST(WindowTime, GameTimeKeepsUpWithTheWallWhileTheBoardRestsAndSignalsWriteTheDump) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start (scripts/deps.sh installs xvfb)";
    struct Case {
        int signal;
        double seconds;  // the board settles within the first second, then idles
    };
    for (const Case& c : {Case{SIGTERM, 16.0}, Case{SIGINT, 2.0}}) {
        SCOPED_TRACE(c.signal);
        const WindowRun run = RunInWindow(x.Display(), "--level '+#+'", c.seconds, c.signal);
        ASSERT_EQ(run.status, 0) << run.log;
        ASSERT_TRUE(run.dump.is_object()) << "no scene dump after the signal\n" << run.log;
        EXPECT_EQ(run.dump["scene"], "EmptySimple");
        const double game = run.dump["gameTime"].get<double>();
        const double real = run.dump["realTime"].get<double>();
        // The process started after the clock here did and ended after the signal.
        EXPECT_LE(real, run.wallSeconds + 10);
        EXPECT_GE(real, run.wallSeconds - 0.5);
        std::printf("signal %d: game %.3f s, real %.3f s, %d frames\n", c.signal, game, real,
                    run.dump["frame"].get<int>());
        EXPECT_GT(game, 0);
        EXPECT_LE(game, real);
        if (c.seconds > 5 && !SANITIZED) {
            // Real time also holds the start before the first frame and the entry's busy frames
            // (each passes at most Host::MaxFrameSeconds), a fixed part that a long idle makes
            // small.
            EXPECT_NEAR(game, real, 0.05 * real) << run.log;
            // It slept at rest: far fewer frames than 60 a second.
            EXPECT_LT(run.dump["frame"].get<double>(), 20 * real) << run.log;
        }
    }
}

TEST(WindowTime, TheAutoplayDrivesAWindowWithoutWaitingForInput) {
    Xvfb x;
    ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start (scripts/deps.sh installs xvfb)";
    // Its input comes from code, not as events: a loop that slept for events would stall it.
    const WindowRun run = RunInWindow(x.Display(), "--level '+1' --autoplay --frames 400", 60, 0);
    ASSERT_EQ(run.status, 0) << "still running or failed\n" << run.log;
    EXPECT_EQ(run.dump["frame"], 400);
    EXPECT_GT(run.dump["gameTime"].get<double>(), 400 / 70.0) << "paced at about 60 a second";
}

}  // namespace
