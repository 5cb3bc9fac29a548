#pragma once
// The options of a game run (`sumcross [options]`, no command) and their table, which reads
// them from the command line (`ParseCommandLine(args, GAME_OPTIONS)`) and prints their help.
//
// A later option overrides an earlier one. Reading looks at the text, and for --replay at what
// the path is (a recording must be a regular file): whether a level id exists, a directory is
// writable or a recording reads is checked at start-up.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/CommandLine.h"
#include "game/ModeBoard.h"
#include "game/Theme.h"
#include "platform/core/Status.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/TestModeAds.h"

namespace sumcross {

/// What the built-in test-mode advertising service answers (--ads): ready after a moment, never
/// ready, or every show fails.
using AdsMode = platform::TestModeAds::Mode;

struct GameOptions {
    bool help = false;       ///< --help / -h: print the help and exit
    bool version = false;    ///< --version: print the version and exit
    bool headless = false;   ///< --headless: no window, no sound device
    int frames = 0;  ///< --frames N: stop after N frames (1 to INT_MAX); 0 runs until quit
    std::string screenshot;  ///< --screenshot FILE.png: the last frame; empty: none
    int width = 540;         ///< --size WxH: window points, or the headless frame in pixels
    int height = 960;
    std::optional<std::filesystem::path> dataDir;  ///< --data-dir DIR
    std::optional<std::string> level;              ///< --level ID: start in that level
    std::optional<PlayMode> mode;                  ///< --mode daily|endless:TIER
    std::optional<CivilDate> today;                ///< --today YYYY-MM-DD: the run's date
    bool analytics = true;                         ///< --no-analytics clears it
    /// --autoplay[=hints]: the game plays itself; "" for the bare flag (drags tiles), "hints"
    /// for hints only.
    std::optional<std::string> autoplay;
    std::optional<AdsMode> ads;            ///< --ads=ready|never|fail
    std::optional<std::string> adsGameId;  ///< --ads-game-id ID
    std::optional<ThemeName> theme;        ///< --theme light|dark, for this run only
    /// --renderer auto|gpu|software: what a window draws with.
    platform::RendererChoice renderer = platform::RendererChoice::Auto;
    /// --seed N: seeds the random source; without it the seed comes from the system (logged).
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> record;  ///< --record FILE: write the input as JSON lines
    std::optional<std::filesystem::path> replay;  ///< --replay FILE: play such a file as input
    std::string dumpScene;  ///< --dump-scene FILE: the scene as JSON after the last frame
};

/// Every option of a game run, in the order `--help` lists them. A new option is one entry.
extern const std::span<const OptionEntry<GameOptions>> GAME_OPTIONS;

/// Largest side accepted by --size: what a headless frame can take.
constexpr int MAX_FRAME_SIDE = platform::RenderDevice::MAX_OFFSCREEN_SIDE;

}  // namespace sumcross
