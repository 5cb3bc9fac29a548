#include "app/RunGame.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int RunGame(const GameOptions& options) {
    const LevelDef* level = nullptr;
    if (options.level && options.mode) {
        std::fprintf(stderr, "sumcross: --level and --mode each start a board; give one of them\n");
        return EXIT_USAGE;
    }
    if (options.level) {
        level = LevelsData::GetLevelById(*options.level);
        if (level == nullptr) {
            std::fprintf(stderr, "sumcross: unknown level \"%s\" (see sumcross levels)\n",
                         options.level->c_str());
            return EXIT_USAGE;
        }
    }

    // A recording that cannot be read or written is the command line's mistake: refuse before
    // anything opens.
    std::unique_ptr<platform::InputReplay> replay;
    if (options.replay) {
        auto loaded = platform::InputReplay::Load(*options.replay);
        if (!loaded) {
            std::fprintf(stderr, "sumcross: --replay: %s\n", loaded.error().c_str());
            return EXIT_USAGE;
        }
        replay = loaded.Take();
    }
    std::unique_ptr<platform::InputRecorder> recorder;
    if (options.record) {
        auto opened = platform::InputRecorder::Open(*options.record);
        if (!opened) {
            std::fprintf(stderr, "sumcross: --record: %s\n", opened.error().c_str());
            return EXIT_USAGE;
        }
        recorder = opened.Take();
    }

    const platform::Result<std::filesystem::path> dir =
        platform::DataDirectory::Resolve(options.dataDir);
    // One game per data directory, held until the process ends; a second one stops here,
    // before it touches the store.
    std::unique_ptr<platform::DataDirectoryLock> directoryLock;
#ifndef __EMSCRIPTEN__
    if (dir) {
        platform::DataDirectoryLock::Attempt lock = platform::DataDirectoryLock::TryAcquire(*dir);
        if (lock.outcome == platform::DataDirectoryLock::Outcome::HeldByOther) {
            const std::string message = platform::DataDirectoryLock::AlreadyRunningMessage(*dir);
            std::fprintf(stderr, "%s\n", message.c_str());
            return 1;
        }
        if (lock.outcome == platform::DataDirectoryLock::Outcome::Unavailable) {
            platform::LogWarning(lock.error +
                                 "; another game on this directory would not be kept out");
        }
        directoryLock = std::move(lock.lock);
    }
#endif
    if (dir) {
        platform::PlayerPrefs::Open(*dir);
    } else {
        // Progress is not worth refusing to play over: keep it for this run only.
        platform::LogError(dir.error() + "; progress is kept in memory for this run");
        platform::PlayerPrefs::OpenInMemory();
    }
#ifdef __EMSCRIPTEN__
    web::SyncStorageAfterWrites();
#endif
    if (!options.analytics) {
        platform::Analytics::Disable();
    } else if (dir) {
        platform::Analytics::Open(*dir);
    }
    auto closeStores = [] {
        platform::Analytics::Close();
        platform::PlayerPrefs::Close();
    };

    // Before anything draws a number, so that the seed alone replays the run.
    const std::uint64_t seed = options.seed.value_or(platform::Random::SystemSeed());
    platform::Random::Seed(seed);
    if (!options.seed) {
        platform::LogInfo("Random seed " + std::to_string(seed) + " (--seed " +
                          std::to_string(seed) + " replays this run)");
    }

    content::RegisterAll();

    auto host = platform::Host::Create({.headless = options.headless,
                                        .size = {options.width, options.height},
                                        .frames = options.frames,
                                        .screenshotPath = options.screenshot,
                                        .dumpScenePath = options.dumpScene,
                                        .appId = std::string(AppId()),
                                        .renderer = options.renderer,
                                        .spriteCacheFile = SpriteCacheFile(dir),
                                        .sprites = content::GameSprites(),
                                        .startInParts = START_IN_PARTS});
    if (!host) {
        std::fprintf(stderr, "sumcross: cannot start: %s%s\n", host.error().c_str(),
                     options.headless ? "" : " (without a display, try --headless)");
        closeStores();
        return 1;
    }
    Theme::OverrideForRun(options.theme);
    GameSettings::SetAdsGameId(options.adsGameId);
    platform::Ads::SetService(
        std::make_unique<platform::TestModeAds>(options.ads.value_or(AdsMode::Ready)));

    host->SetSceneDumpPart(&AddBoardToSceneDump);
    if (replay != nullptr) {
        host->SetReplay(std::move(replay));
    }
    if (recorder != nullptr) {
        host->SetRecorder(std::move(recorder));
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
    if (level != nullptr) {
        LevelManager::LoadLevel(*level);
    } else if (options.mode) {
        ModeManager::Load(*options.mode);
    } else {
        platform::SceneManager::LoadScene(content::MAP_SCENE);
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the frames run after main has returned to it.
    web::RunInBrowser(host.Take(), closeStores);
    return 0;
#else
    const platform::Status run = host->Run();
    // The scene goes first, while the stores are still open for its last words.
    host->EndRun();
    closeStores();
    // Freeing the atlases, the frame and SDL one by one is work the OS does at exit anyway.
    std::fflush(nullptr);
    std::_Exit(run ? 0 : 1);
#endif
}

}  // namespace sumcross
