#include "platform/Host.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <glm/common.hpp>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/internal/AudioDevice.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Utf8.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/input/internal/InputPump.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/render/internal/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

// Without vsync (a software renderer in a window) the loop would spin a core; frames shorter
// than this wait for the rest.
constexpr double MIN_WINDOW_FRAME_SECONDS = 1.0 / 62.0;
// Frames in a row that changed nothing before a window waits for input instead of drawing on:
// one quiet frame can be the gap between two steps of an animation.
constexpr int IDLE_FRAMES_BEFORE_WAITING = 3;
#ifdef __EMSCRIPTEN__
constexpr bool CAN_WAIT_FOR_EVENTS = false;  // the page calls each frame; none may block it
#else
constexpr bool CAN_WAIT_FOR_EVENTS = true;
#endif

// Set by SIGTERM and SIGINT, read by the loop after each frame: the frame in progress ends, the
// loop stops, and the caller closes the stores as on any clean exit. The handler does nothing
// else, as nothing else is safe in one. Process-wide because signals are.
volatile std::sig_atomic_t stopSignal = 0;
// A window may sleep in SDL's event wait, which a signal does not end (SDL retries the
// interrupted poll): the handler also writes a byte to this pipe, and a thread that sleeps on
// its other end wakes the wait. Writing to a pipe is safe in a handler.
int stopPipe[2] = {-1, -1};
constexpr char STOP_WAKE = 1;
constexpr char STOP_WATCH_END = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
    if (stopPipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &STOP_WAKE, 1);
    }
}

void WatchStopPipe(int readEnd) {
    for (;;) {
        char byte = STOP_WATCH_END;
        const ssize_t n = ::read(readEnd, &byte, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || byte == STOP_WATCH_END) {
            return;
        }
        InputPump::WakeFromAnyThread();
    }
}

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

using Clock = std::chrono::steady_clock;

// How long one start part may draw sprites or glyphs: short enough that a page stays
// responsive on a phone several times slower than the machine that measured it.
constexpr std::chrono::milliseconds START_SLICE{8};

// Calls `next` (true while more is left) until nothing is left.
template <class Next>
bool RunAll(const Next& next) {
    while (next()) {
    }
    return true;
}

// Calls `next` (true while more is left) at least once, then while another call as long as
// the last one still fits into the slice begun at `start` (the first calls of new code are
// far slower than the rest, so no longer ones count). True once nothing is left.
template <class Next>
bool RunSlice(const Next& next, Clock::time_point start) {
    for (;;) {
        const Clock::time_point before = Clock::now();
        const bool more = next();
        const Clock::time_point after = Clock::now();
        if (!more) {
            return true;
        }
        if (after + (after - before) - start > START_SLICE) {
            return false;
        }
    }
}

}  // namespace

Host::Host(const HostDef& def) : def_(def) {}

Result<Host> Host::Create(const HostDef& def) {
    if (def.size.x <= 0 || def.size.y <= 0) {
        return Result<Host>::Error("Host: frame size must be positive");
    }
    std::unique_ptr<Host> host(new Host(def));
    if (!def.startInParts) {
        // The first scene waits for the first frame, as always.
        while (host->startPart_ < BuildFirstScene) {
            if (const Status done = host->RunStartPart(); !done) {
                return Result<Host>::Error(done.message());
            }
        }
        host->startPart_ = StartPartCount;
    }
    // After SDL has started: its own handlers only queue a quit event, which a headless host
    // never reads and a busy frame reads late.
    stopSignal = 0;
    if (CAN_WAIT_FOR_EVENTS && host->pump_ != nullptr && stopPipe[0] < 0 && ::pipe(stopPipe) == 0) {
        host->stopWatcher_ = std::thread(WatchStopPipe, stopPipe[0]);
    }
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    return host;
}

Status Host::RunStartPart() {
    bool partDone = true;
    switch (startPart_) {
        case OpenWindow:
            if (def_.headless) {
                auto device =
                    RenderDevice::CreateHeadless(def_.size.x, def_.size.y, def_.headlessDensity);
                if (!device) {
                    return Status::Error(device.error());
                }
                device_ = device.Take();
                density_ = def_.headlessDensity;
            } else {
                auto window = Window::Create({.title = def_.title,
                                              .appId = def_.appId,
                                              .width = def_.size.x,
                                              .height = def_.size.y,
                                              .resizable = true});
                if (!window) {
                    return Status::Error(window.error());
                }
                window_ = window.Take();
            }
            break;
        case OpenRenderer: {
            if (window_ != nullptr) {
                auto device = RenderDevice::CreateForWindow(*window_, def_.renderer);
                if (!device) {
                    return Status::Error(device.error());
                }
                device_ = device.Take();
                pump_ = std::make_unique<InputPump>([window = window_.get()] {
                    return window != nullptr
                               ? ScreenMetrics{window->SizeInPixels(), window->PixelDensity()}
                               : ScreenMetrics{};
                });
                density_ = window_->PixelDensity();
            }
            const glm::ivec2 pixels = device_->PixelSize();
            Screen::Set(pixels.x, pixels.y, density_);
            break;
        }
        case OpenSound:
            audio_ = AudioDevice::Open({.headless = def_.headless});
            Audio::Attach(audio_.get());
            break;
        case DrawSprites:
            partDone = DrawSomeSprites();
            break;
        case MakeFont:
            // Glyphs are rasterised when a text first needs them: the game shows few of them.
            font_ = FontAtlas::Create(*device_, {.density = density_, .warmUp = {}}).Take();
            break;
        case MakeSystems:
            ui_ = std::make_unique<UiSystem>();
            physics_ = std::make_unique<Physics2DSystem>();
            renderer_ = std::make_unique<SceneRenderer>(*device_, sprites_.get(), font_.get(),
                                                        &UiSystem::BuildDrawList);
            engine_ = std::make_unique<Engine>();
            engine_->SetPhysics(physics_.get());
            engine_->SetPointerCapture(ui_.get());
            engine_->SetRenderer(renderer_.get());
            // A frame equal to the last is not drawn again; headless, the frame buffer keeps it.
            renderer_->SetSkipUnchanged(true);
            break;
        case BuildFirstScene:
            // Building the first scene, so the first frame only draws it.
            SceneManager::ApplyPendingLoad();
            break;
        default:
            partDone = RasteriseSomeGlyphs();
            break;
    }
    if (partDone) {
        ++startPart_;
    }
    return Status::Ok();
}

bool Host::DrawSomeSprites() {
    // Sprites a few milliseconds' worth at a time (a part each), then the upload.
    const Clock::time_point start = Clock::now();
    if (!spriteDrawing_) {
        spriteDrawing_ =
            SpriteRegistry::Drawing::Begin(*device_, density_, def_.sprites, def_.spriteCacheFile);
    }
    const auto drawNext = [this] { return spriteDrawing_->DrawNext(); };
    const bool done = def_.startInParts ? RunSlice(drawNext, start) : RunAll(drawNext);
    // The upload gets a slice of its own unless this one has room for it.
    if (done && def_.startInParts && Clock::now() - start > START_SLICE / 2) {
        return false;
    }
    if (done) {
        sprites_ = spriteDrawing_->Finish().Take();
        spriteDrawing_.reset();
    }
    return done;
}

bool Host::RasteriseSomeGlyphs() {
    const Clock::time_point start = Clock::now();
    if (font_ == nullptr) {
        return true;
    }
    if (!firstGlyphs_) {
        // What the first frame lays out: the texts of the shown labels and text meshes.
        std::u32string& glyphs = firstGlyphs_.emplace();
        const auto add = [&glyphs](const std::string& text, bool realMinus) {
            for (char32_t c : DecodeUtf8(text)) {
                glyphs.push_back(c == U'-' && realMinus ? U'\u2212' : c);
            }
        };
        for (const SceneObject* object : SceneManager::ActiveScene().AllObjects()) {
            if (!object->ActiveInHierarchy()) {
                continue;
            }
            if (const auto* label = object->GetComponent<UiLabel>()) {
                add(label->text, label->realMinus);
            }
            if (const auto* mesh = object->GetComponent<TextMesh>()) {
                add(mesh->text, mesh->realMinus);
            }
        }
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    }
    return RunSlice(
        [this] {
            if (!firstGlyphs_->empty()) {
                font_->Prepare(firstGlyphs_->back());
                firstGlyphs_->pop_back();
            }
            return !firstGlyphs_->empty();
        },
        start);
}

Host::~Host() {
    EndRun();
}

void Host::EndRun() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (stopWatcher_.joinable()) {
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &STOP_WATCH_END, 1);
        stopWatcher_.join();
        ::close(stopPipe[0]);
        ::close(stopPipe[1]);
        stopPipe[0] = stopPipe[1] = -1;
    }
    SceneManager::Reset();
    recorder_.reset();
    if (Audio::Device() == audio_.get()) {
        Audio::Attach(nullptr);
    }
}

InputFrame Host::PollInput() {
    InputFrame frame;
    if (pump_ != nullptr) {
        events_.clear();
        pump_->Poll(events_);
        for (const InputEvent& e : events_) {
            switch (e.type) {
                case InputEventType::PointerDown:
                    frame.pointerWentDown = true;
                    pointer_ = e.position;
                    break;
                case InputEventType::PointerMove:
                    pointer_ = e.position;
                    break;
                case InputEventType::PointerUp:
                    frame.pointerWentUp = true;
                    pointer_ = e.position;
                    break;
                case InputEventType::Back:
                    frame.backWentDown = true;
                    break;
                case InputEventType::Key:
                    frame.PressKey(e.key);
                    break;
                case InputEventType::Text:
                    frame.typed.push_back(e.character);
                    break;
                case InputEventType::Resize:
                    Screen::Set(e.size.x, e.size.y,
                                window_ != nullptr ? window_->PixelDensity() : Screen::Density());
                    frame.resizedTo = e.size;
                    break;
                case InputEventType::Quit:
                    frame.quitRequested = true;
                    break;
                case InputEventType::Exposed:
                    renderer_->ForceNextDraw();
                    break;
            }
        }
        hadEvents_ = !events_.empty();
        frame.pointerHeld = pump_->pointerDown();
    }
    frame.pointerPosition = pointer_;
    return frame;
}

void Host::ReplayResize(glm::dvec2 points) {
    if (window_ != nullptr) {
        // Its resize event comes with a later frame's input, as a player's would.
        window_->ResizeInPoints(glm::ivec2(glm::round(points)));
        return;
    }
    const float density = Screen::Density();
    const glm::ivec2 pixels(glm::round(points * static_cast<double>(density)));
    if (const Status resized = device_->ResizeOffscreen(pixels); !resized) {
        LogWarning("Replayed resize to " + std::to_string(pixels.x) + "x" +
                   std::to_string(pixels.y) + " ignored: " + resized.message());
        return;
    }
    Screen::Set(pixels.x, pixels.y, density);
    renderer_->ForceNextDraw();
}

void Host::SetRecorder(std::unique_ptr<InputRecorder> recorder) {
    recorder_ = std::move(recorder);
}

void Host::SetReplay(std::unique_ptr<InputReplay> replay) {
    replay_ = std::move(replay);
}

std::optional<double> Host::IdleWaitSeconds() const {
    // Real seconds from the end of the last frame; none: until input.
    std::optional<double> wait;
    const auto within = [&wait](double seconds) {
        wait = std::max(0.0, wait ? std::min(*wait, seconds) : seconds);
    };
    // At time scale 0 a delayed call never comes due by itself: only input can change that.
    if (const std::optional<double> due = SceneManager::ActiveScene().NextDelayedCallTime();
        due && Time::TimeScale() > 0) {
        within((*due - Time::GameTime()) / Time::TimeScale());
    }
    if (const std::optional<double> wake = Time::WakeAt()) {
        within(*wake - Time::UnscaledTime());
    }
    return wait;
}

float Host::NextFrameSeconds() {
    if (def_.headless) {
        return HeadlessFrameSeconds;
    }
    double now = SteadySeconds();
    if (lastFrameTime_ < 0) {
        lastFrameTime_ = now;
        return HeadlessFrameSeconds;
    }
    const double busy = now - lastFrameTime_;
    // A replay's or a filter's input (the autoplay's) comes from a file or from code, not as
    // events: it is paced frame by frame.
    if (CAN_WAIT_FOR_EVENTS && idleFrames_ >= IDLE_FRAMES_BEFORE_WAITING && pump_ != nullptr &&
        replay_ == nullptr && !filter_) {
        // Nothing moves: sleep until input or the next timed event, with no wake-up between.
        std::optional<double> wait = IdleWaitSeconds();
        if (wait) {
            *wait -= busy;
        }
        if (!wait || *wait > 0) {
            pump_->Wait(wait);
        }
        now = SteadySeconds();
    } else if (CAN_WAIT_FOR_EVENTS && busy < MIN_WINDOW_FRAME_SECONDS) {
        // (The browser paces its animation frames itself: a sleep there only blocks the page.)
        std::this_thread::sleep_for(std::chrono::duration<double>(MIN_WINDOW_FRAME_SECONDS - busy));
        now = SteadySeconds();
    }
    // Time spent asleep passes on whole, so game time keeps up with the wall however long the
    // loop slept; only the frame's own work is capped (after a stall or a breakpoint the game
    // slows down rather than jumping ahead).
    const double slept = now - lastFrameTime_ - busy;
    lastFrameTime_ = now;
    return static_cast<float>(std::max(slept, 0.0) +
                              std::clamp(busy, 0.0, static_cast<double>(MaxFrameSeconds)));
}

bool Host::RunFrame() {
    if (!Started()) {
        if (const Status done = RunStartPart(); !done) {
            runStatus_ = done;
            return false;
        }
        return true;
    }
    hadEvents_ = false;
    const int frame = frames_ + 1;
    InputFrame input = PollInput();
    float seconds = NextFrameSeconds();  // also paces a window during a replay
    if (replay_ != nullptr) {
        const bool quit = input.quitRequested;
        const glm::ivec2 resized = input.resizedTo;
        const glm::ivec2 before{Screen::Width(), Screen::Height()};
        if (const std::optional<glm::dvec2> points = replay_->ResizeInPoints(frame)) {
            ReplayResize(*points);
        }
        input = replay_->Frame(frame);
        input.quitRequested = quit;
        // What the screen did, by the window's own events or the replay's.
        const glm::ivec2 after{Screen::Width(), Screen::Height()};
        input.resizedTo = after != before ? after : resized;
        seconds = replay_->FrameSeconds(frame).value_or(seconds);
    }
    if (filter_) {
        input = filter_(input);
    }
    if (recorder_ != nullptr) {
        recorder_->Record(frame, seconds, input);
    }
    engine_->RunFrame(seconds, input);
    audio_->Update();  // a device whose last sound has been heard closes: no wake-ups at rest
    // Writes that found the store locked by another process land once it lets go.
    PlayerPrefs::RetryPendingWrites();
    frames_ = frame;
    const bool lastFrame = def_.frames > 0 ? frames_ >= def_.frames
                                           : replay_ != nullptr && frames_ >= replay_->LastFrame();
    const bool more =
        !(input.quitRequested || Application::QuitRequested() || stopSignal != 0 || lastFrame);

    const bool changed = renderer_->LastFrameChanged();
    if (!more) {
        FinishRun(changed);
    }
    if (changed) {
        ++drawnFrames_;
    }
    if (renderer_->LastFrameChanged()) {
        device_->Present();
    } else {
        device_->PresentUnchanged();
    }
    const bool quiet = !changed && !hadEvents_ && !input.pointerHeld && !input.pointerWentDown &&
                       !input.pointerWentUp && !input.backWentDown &&
                       !SceneManager::ActiveScene().HasRunningTasks();
    idleFrames_ = quiet ? idleFrames_ + 1 : 0;
    return more;
}

void Host::FinishRun(bool frameDrawn) {
    if (!def_.screenshotPath.empty()) {
        if (!frameDrawn && !device_->KeepsFrame()) {
            // A GPU's back buffer holds no picture after a present: draw this frame anew. Our
            // rasteriser still holds the last one.
            renderer_->ForceNextDraw();
            renderer_->Render(SceneManager::ActiveScene());
        }
        runStatus_ = device_->SavePng(def_.screenshotPath);
        if (runStatus_) {
            LogInfo("Screenshot written to " + QuoteForLog(def_.screenshotPath));
        }
    }
    if (!def_.dumpScenePath.empty()) {
        const Status dumped =
            WriteSceneDump(def_.dumpScenePath, SceneManager::ActiveScene(), frames_, dumpPart_);
        if (dumped) {
            LogInfo("Scene written to " + QuoteForLog(def_.dumpScenePath));
        } else {
            LogError(dumped.message());
            runStatus_ = runStatus_ ? dumped : runStatus_;
        }
    }
    if (stopSignal != 0) {
        LogInfo("Stopped by signal " + std::to_string(stopSignal));
    }
    // The last frame is counted below, after this.
    LogInfo("Frames: " + std::to_string(frames_) + " run, " +
            std::to_string(drawnFrames_ + (frameDrawn ? 1 : 0)) + " drawn");
}

Status Host::Run() {
    while (RunFrame()) {
    }
    return runStatus_;
}

}  // namespace platform
