#include "app/RunGame.h"

#include <cstdio>
#include <memory>

#include "app/Commands.h"
#include "autoplay/Autoplay.h"
#include "autoplay/HintAutoplay.h"
#include "content/Content.h"
#include "game/GameSettings.h"
#include "game/LevelManager.h"
#include "game/LevelsData.h"
#include "platform/Host.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PlayerPrefs.h"

#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#endif

namespace sumcross {

namespace {

constexpr const char* FIRST_SCENE = "LevelsMap";

}  // namespace

int RunGame(const GameOptions& options) {
    const LevelDef* level = nullptr;
    if (options.level) {
        level = LevelsData::GetLevelById(*options.level);
        if (level == nullptr) {
            std::fprintf(stderr, "sumcross: unknown level \"%s\" (see sumcross levels)\n",
                         options.level->c_str());
            return EXIT_USAGE;
        }
    }

    const platform::DataDirectoryResult dir = platform::DataDirectory::Resolve(options.dataDir);
    if (dir.Ok()) {
        platform::PlayerPrefs::Open(dir.path);
    } else {
        // Progress is not worth refusing to play over: keep it for this run only.
        platform::LogError(dir.error + "; progress is kept in memory for this run");
        platform::PlayerPrefs::OpenInMemory();
    }
#ifdef __EMSCRIPTEN__
    web::SyncStorageAfterWrites();
#endif
    if (!options.analytics) {
        platform::Analytics::Disable();
    } else if (dir.Ok()) {
        platform::Analytics::Open(dir.path);
    }
    auto closeStores = [] {
        platform::Analytics::Close();
        platform::PlayerPrefs::Close();
    };

    content::RegisterAll();

    auto host = platform::Host::Create({.headless = options.headless,
                                        .size = {options.width, options.height},
                                        .frames = options.frames,
                                        .screenshotPath = options.screenshot});
    if (!host) {
        std::fprintf(stderr, "sumcross: cannot start: %s%s\n", host.error().c_str(),
                     options.headless ? "" : " (without a display, try --headless)");
        closeStores();
        return 1;
    }
    GameSettings::SetAdsGameId(options.adsGameId);
    platform::Ads::SetService(
        std::make_unique<platform::TestModeAds>(options.ads.value_or(AdsMode::Ready)));

    if (options.autoplay == "hints") {
        host->SetInputFilter([autoplay = HintAutoplay{}](const platform::InputFrame& real) mutable {
            return autoplay.Next(real);
        });
    } else if (options.autoplay) {
        host->SetInputFilter([autoplay = Autoplay{}](const platform::InputFrame& real) mutable {
            return autoplay.Next(real);
        });
    }

    if (level != nullptr) {
        LevelManager::LoadLevel(*level);
    } else {
        platform::SceneManager::LoadScene(FIRST_SCENE);
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the frames run after main has returned to it.
    web::RunInBrowser(host.Take(), closeStores);
    return 0;
#else
    const platform::Status run = host->Run();
    // The scene goes with the host, while the stores are still open for its last words.
    host.Take().reset();
    closeStores();
    return run ? 0 : 1;
#endif
}

}  // namespace sumcross
