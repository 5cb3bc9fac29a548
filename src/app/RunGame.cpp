#include "app/RunGame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "autoplay/Autoplay.h"
#include "autoplay/HintAutoplay.h"
#include "board/BoardDump.h"
#include "content/Content.h"
#include "content/GameSprites.h"
#include "content/MapScene.h"
#include "game/GameSettings.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "game/ModeManager.h"
#include "game/Theme.h"
#include "platform/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/DataDirectoryLock.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#endif

namespace sumcross {

namespace {

/// Beside the progress, where the data directory could be made. Not in the browser: its
/// files live in the page's memory until a sync, and drawing there costs the same as reading.
std::filesystem::path SpriteCacheFile(const platform::Result<std::filesystem::path>& dataDir) {
#ifdef __EMSCRIPTEN__
    (void)dataDir;
    return {};
#else
    return dataDir ? *dataDir / "sprites.cache" : std::filesystem::path{};
#endif
}

#ifdef __EMSCRIPTEN__
// The browser's page answers between the start's parts instead of waiting for all of it.
constexpr bool START_IN_PARTS = true;
#else
constexpr bool START_IN_PARTS = false;
#endif

// What one run holds from the command line to its end.
struct Run {
    GameOptions options;
    const LevelDef* level = nullptr;
    std::unique_ptr<platform::InputReplay> replay;
    std::unique_ptr<platform::InputRecorder> recorder;
    platform::Result<std::filesystem::path> dir =
        platform::Result<std::filesystem::path>::Error("not resolved yet");
    std::unique_ptr<platform::DataDirectoryLock> directoryLock;
};

void CloseStores() {
    platform::Analytics::Close();
    platform::PlayerPrefs::Close();
}

void OpenProgress(const Run& run) {
    if (run.dir) {
        platform::PlayerPrefs::Open(*run.dir);
    } else {
        // Progress is not worth refusing to play over: keep it for this run only.
        platform::LogError(run.dir.error() + "; progress is kept in memory for this run");
        platform::PlayerPrefs::OpenInMemory();
    }
#ifdef __EMSCRIPTEN__
    web::SyncStorageAfterWrites();
#endif
}

void OpenAnalyticsAndContent(const Run& run) {
    if (!run.options.analytics) {
        platform::Analytics::Disable();
    } else if (run.dir) {
        platform::Analytics::Open(*run.dir);
    }
    // Before anything draws a number, so that the seed alone replays the run.
    const std::uint64_t seed = run.options.seed.value_or(platform::Random::SystemSeed());
    platform::Random::Seed(seed);
    if (!run.options.seed) {
        platform::LogInfo("Random seed " + std::to_string(seed) + " (--seed " +
                          std::to_string(seed) + " replays this run)");
    }
    content::RegisterAll();
}

void SayCannotStart(const GameOptions& options, const std::string& error) {
    std::fprintf(stderr, "sumcross: cannot start: %s%s\n", error.c_str(),
                 options.headless ? "" : " (without a display, try --headless)");
}

// The host, wired to the run's options, with the first scene asked for; null when it cannot
// start (said, and the stores closed).
std::unique_ptr<platform::Host> StartHost(Run& run) {
    const GameOptions& options = run.options;
    auto host = platform::Host::Create({.headless = options.headless,
                                        .size = {options.width, options.height},
                                        .frames = options.frames,
                                        .screenshotPath = options.screenshot,
                                        .dumpScenePath = options.dumpScene,
                                        .appId = std::string(AppId()),
                                        .renderer = options.renderer,
                                        .spriteCacheFile = SpriteCacheFile(run.dir),
                                        .sprites = content::GameSprites(),
                                        .startInParts = START_IN_PARTS});
    if (!host) {
        SayCannotStart(options, host.error());
        CloseStores();
        return nullptr;
    }
    Theme::OverrideForRun(options.theme);
    GameSettings::SetAdsGameId(options.adsGameId);
    platform::Ads::SetService(
        std::make_unique<platform::TestModeAds>(options.ads.value_or(AdsMode::Ready)));

    host->SetSceneDumpPart(&AddBoardToSceneDump);
    if (run.replay != nullptr) {
        host->SetReplay(std::move(run.replay));
    }
    if (run.recorder != nullptr) {
        host->SetRecorder(std::move(run.recorder));
    }
    if (options.autoplay == "hints") {
        host->SetInputFilter([autoplay = HintAutoplay{}](const platform::InputFrame& real) mutable {
            return autoplay.Next(real);
        });
    } else if (options.autoplay) {
        host->SetInputFilter([autoplay = Autoplay{}](const platform::InputFrame& real) mutable {
            return autoplay.Next(real);
        });
    }

    ModeManager::OverrideToday(options.today);
    if (run.level != nullptr) {
        LevelManager::LoadLevel(*run.level);
    } else if (options.mode) {
        ModeManager::Load(*options.mode);
    } else {
        platform::SceneManager::LoadScene(content::MAP_SCENE);
    }
    return host.Take();
}

}  // namespace

int RunGame(const GameOptions& options) {
    auto run = std::make_shared<Run>();
    run->options = options;
    if (options.level && options.mode) {
        std::fprintf(stderr, "sumcross: --level and --mode each start a board; give one of them\n");
        return EXIT_USAGE;
    }
    if (options.level) {
        run->level = LevelsData::GetLevelById(*options.level);
        if (run->level == nullptr) {
            std::fprintf(stderr, "sumcross: unknown level \"%s\" (see sumcross levels)\n",
                         options.level->c_str());
            return EXIT_USAGE;
        }
    }

    // A recording that cannot be read or written is the command line's mistake: refuse before
    // anything opens.
    if (options.replay) {
        auto loaded = platform::InputReplay::Load(*options.replay);
        if (!loaded) {
            std::fprintf(stderr, "sumcross: --replay: %s\n", loaded.error().c_str());
            return EXIT_USAGE;
        }
        run->replay = loaded.Take();
    }
    if (options.record) {
        auto opened = platform::InputRecorder::Open(*options.record);
        if (!opened) {
            std::fprintf(stderr, "sumcross: --record: %s\n", opened.error().c_str());
            return EXIT_USAGE;
        }
        run->recorder = opened.Take();
    }

    run->dir = platform::DataDirectory::Resolve(options.dataDir);
#ifndef __EMSCRIPTEN__
    // One game per data directory, held until the process ends; a second one stops here,
    // before it touches the store.
    if (run->dir) {
        platform::DataDirectoryLock::Attempt lock =
            platform::DataDirectoryLock::TryAcquire(*run->dir);
        if (lock.outcome == platform::DataDirectoryLock::Outcome::HeldByOther) {
            const std::string message =
                platform::DataDirectoryLock::AlreadyRunningMessage(*run->dir);
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
        if (lock.outcome == platform::DataDirectoryLock::Outcome::Unavailable) {
            platform::LogWarning(lock.error +
                                 "; another game on this directory would not be kept out");
        }
        run->directoryLock = std::move(lock.lock);
    }
#endif

#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the start's steps and then the frames run after main has
    // returned to it, each in a task of its own.
    auto warmUp = std::make_shared<platform::PreferenceStore::WarmUp>();
    web::RunInBrowser({
        .steps = {[warmUp] { return warmUp->Next(); },
                  [run] {
                      // A task ahead of the store (which says why, should this fail).
                      if (run->dir) {
                          (void)platform::DataDirectory::Prepare(*run->dir);
                      }
                      return false;
                  },
                  [run] {
                      OpenProgress(*run);
                      return false;
                  },
                  [run] {
                      OpenAnalyticsAndContent(*run);
                      return false;
                  }},
        .createHost = [run] { return StartHost(*run); },
        .onStartFailed = [run](const std::string& error) { SayCannotStart(run->options, error); },
        .onStop = &CloseStores,
    });
    return 0;
#else
    OpenProgress(*run);
    OpenAnalyticsAndContent(*run);
    const std::unique_ptr<platform::Host> host = StartHost(*run);
    if (host == nullptr) {
        return 1;
    }
    const platform::Status status = host->Run();
    // The scene goes first, while the stores are still open for its last words.
    host->EndRun();
    CloseStores();
    // Freeing the atlases, the frame and SDL one by one is work the OS does at exit anyway.
    std::fflush(nullptr);
    std::_Exit(status ? 0 : 1);
#endif
}

}  // namespace sumcross
