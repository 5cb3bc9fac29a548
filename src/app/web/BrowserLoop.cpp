#include "app/web/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/web/PageProbe.h"
#include "platform/Host.h"
#include "platform/core/Application.h"
#include "platform/core/ScreenReader.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sumcross::web {

namespace {

// What the start and the main loop own between the browser's tasks; freed when the game quits.
struct Session {
    BrowserStart start;
    std::size_t stepsDone = 0;
    std::unique_ptr<platform::Host> host;
    bool firstFrameShown = false;
    // The frame function's own times in milliseconds, the latest last (for the benchmark).
    std::vector<double> frameMs;
};

// Frame times kept for the page: enough for a few seconds of frames.
constexpr std::size_t kKeptFrames = 600;

// The running session once its first frame is drawn, so the page's calls find the game as the
// player sees it (before, the screen's widgets may not be where they will be); null before and
// after.
Session* running = nullptr;

// The end of the program: the scene goes first, while the stores are still open for its last
// words.
void Stop(Session* session, bool ok) {
    running = nullptr;
    session->host->EndRun();
    session->host.reset();
    session->start.onStop();
    delete session;
    emscripten_force_exit(ok ? 0 : 1);
}

void Frame(void* arg) {
    auto* session = static_cast<Session*>(arg);
    const double start = emscripten_get_now();
    const bool more = session->host->RunFrame();
    const double spent = emscripten_get_now() - start;
    if (session->frameMs.size() == kKeptFrames) {
        session->frameMs.erase(session->frameMs.begin());
    }
    session->frameMs.push_back(spent);
    if (!session->firstFrameShown) {
        session->firstFrameShown = true;
        running = session;
        // For the page (it shows the game now) and the benchmark: when the first frame was
        // drawn.
        EM_ASM({
            if (globalThis.performance)
                performance.mark('sumcross-first-frame');
            if (Module.sumcrossFirstFrame)
                Module.sumcrossFirstFrame();
        });
    }
    if (more) {
        return;
    }
    if (platform::Application::QuitRequested()) {
        // "Quit" in a page: the page leaves for the one before it once progress is saved; a
        // browser that refuses keeps the game running, never a closed, empty page.
        platform::Application::ClearQuit();
        EM_ASM({
            if (Module.sumcrossLeave)
                Module.sumcrossLeave();
        });
        return;
    }
    emscripten_cancel_main_loop();
    Stop(session, session->host->RunStatus().ok());
}

// One piece of the start per task (a step, the host, a start part of the host), then the
// frames, one per animation frame.
void StartTask(void* arg) {
    auto* session = static_cast<Session*>(arg);
    BrowserStart& start = session->start;
    if (session->stepsDone < start.steps.size()) {
        if (!start.steps[session->stepsDone]()) {
            ++session->stepsDone;
        }
    } else if (session->host == nullptr) {
        session->host = start.createHost();
        if (session->host == nullptr) {
            delete session;  // refused: said, and the stores are closed
            emscripten_force_exit(1);
            return;
        }
    } else if (!session->host->RunFrame()) {
        start.onStartFailed(session->host->RunStatus().message());
        Stop(session, false);
        return;
    }
    if (session->host != nullptr && session->host->Started()) {
        // 0 fps: one frame per animation frame. No simulated infinite loop: the runtime stays
        // alive for the loop.
        emscripten_set_main_loop_arg(Frame, session, 0, false);
        return;
    }
    emscripten_set_immediate(StartTask, session);
}

}  // namespace

void SyncStorageAfterWrites() {
    platform::PreferenceStore* store = platform::PlayerPrefs::Store();
    if (store == nullptr || store->IsInMemory()) {
        return;
    }
    store->SetAfterWrite([] {
        EM_ASM({
            if (Module.sumcrossSyncStorage)
                Module.sumcrossSyncStorage();
        });
    });
}

void RunInBrowser(BrowserStart start) {
    // The game's words go to the page's live region.
    platform::ScreenReader::SetListener([](const std::string& words) {
        EM_ASM(
            {
                if (Module.sumcrossAnnounce)
                    Module.sumcrossAnnounce(UTF8ToString($0));
            },
            words.c_str());
    });
    auto* session = new Session;
    session->start = std::move(start);
    // Not a timer: a chain of these runs without the pauses browsers put between nested timers.
    emscripten_set_immediate(StartTask, session);
}

}  // namespace sumcross::web

// Called by the page (Module.ccall). The strings live until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sumcross_describe_screen(const char* widgets) {
    static std::string report;
    std::vector<std::string_view> names;
    std::string_view list = widgets != nullptr ? widgets : "";
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        names.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    report = sumcross::web::running != nullptr ? sumcross::web::DescribeScreen(names) : "null";
    return report.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* sumcross_frame_times() {
    static std::string text;
    text = "[";
    if (sumcross::web::running != nullptr) {
        for (double ms : sumcross::web::running->frameMs) {
            text += (text.size() > 1 ? "," : "") + std::to_string(ms);
        }
    }
    text += "]";
    return text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
