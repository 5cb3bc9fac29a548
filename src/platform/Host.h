#pragma once
// The running game's systems and its main loop: the window (or a headless frame), sound, the
// sprite and glyph atlases, the UI, physics, the scene renderer and the engine, owned here and
// wired together.
//
// Each frame: SDL's events become one InputFrame (pointer went down / held / went up and its
// position, the back key, quit), or a replay supplies it instead; the input filter, if any, may
// replace it; the recorder, if any, writes it; then Engine::RunFrame, then the screenshot and the
// scene dump if this is the last frame, then Present. A window's frames last as long as they
// really took, sleeps included (a frame's own work counts for at most MaxFrameSeconds), so game
// time keeps up with the wall; headless frames are a fixed 1/60 s, so headless runs
// are repeatable; a replay's recorded frame times override both.
//
// A frame that changes nothing on screen is not drawn again (the frame buffer, or the window,
// keeps the last picture) but still counts; a window whose frames stay unchanged, without input
// or running tasks, sleeps until input, the next delayed call or a requested wake-up
// (Time::WakeWithin), with no periodic wake-up between. The screenshot is always
// the last frame's picture.
//
// The loop stops after a frame in which the window was closed, the filter asked to quit,
// Application::Quit() was called, SIGTERM or SIGINT arrived (handled while a host lives), or the
// frame limit (else a replay's last frame) was reached.
//
// A window uses the SDL video subsystem (a display) and draws with SDL's renderer, or with our
// rasteriser into the window surface where the GPU is a software one; a headless host needs no
// display and no sound device: it draws with our rasteriser into an off-screen frame and plays
// sound into SDL's dummy driver. The sound device is open only while a sound plays. One host at a
// time: it sets the process-wide Screen and Audio.

#include <chrono>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SceneDump.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Status.h"
#include "platform/input/InputEvent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRegistry.h"

namespace platform {

class AudioDevice;
class FontAtlas;
class InputPump;
class InputRecorder;
class InputReplay;
class Physics2DSystem;
class SceneRenderer;
class UiSystem;
class Window;

struct HostDef {
    /// No window and no sound device (tests, benchmarks, screenshots on a machine without a
    /// display).
    bool headless = false;
    /// Window size in points, or the headless frame in pixels.
    glm::ivec2 size{540, 960};
    /// Headless only: pixels per point the frame pretends to have.
    float headlessDensity = 1.0f;
    /// Stop after this many frames; 0 runs until quit.
    int frames = 0;
    /// Written as PNG from the last frame, when not empty.
    std::string screenshotPath;
    /// The scene written as JSON (SceneDump.h) after the last frame, when not empty.
    std::string dumpScenePath{};
    std::string title = "Sumcross";
    /// The window's class for desktops (see WindowDef::appId).
    std::string appId{};
    /// What a window draws with (headless frames are always our rasteriser's).
    RendererChoice renderer = RendererChoice::Auto;
    /// Where the drawn sprites are kept between runs (SpriteRegistry); empty: drawn every time.
    std::filesystem::path spriteCacheFile{};
    /// The game's sprites, drawn beside the widgets' own (SpriteRegistry).
    std::vector<SpriteRecipe> sprites{};
    /// Create() opens nothing yet; the first RunFrame() calls do the start one part each (the
    /// window, the renderer, sound, the sprites a few milliseconds at a time, the glyph atlas,
    /// the other systems, the first scene, its texts' glyphs a few at a time), so a page that
    /// the browser drives answers between them. False: Create() does it all but the first
    /// scene, which the first frame builds.
    bool startInParts = false;
};

class Host {
public:
    /// Sees the frame's real input and returns what the engine gets (the autoplay drives the
    /// game through it). Called once per frame before the engine's frame, on the main thread.
    using InputFilter = std::function<InputFrame(const InputFrame& real)>;

    /// Opens everything. Fails (logged) when the window or the frame cannot be made; a missing
    /// font only logs an error and the game runs without text.
    static Result<Host> Create(const HostDef& def);
    /// Destroys the current scene first (its components' OnDisable/OnDestroy still see every
    /// system) and forgets the scene registrations, then closes the systems in reverse order.
    ~Host();
    /// What must happen before the process ends: the current scene is destroyed (as above), the
    /// recording is closed, sound is detached. The rest (textures, window, SDL) is memory and
    /// handles that the OS takes back at exit faster than they are freed one by one; a process
    /// about to end may call this and exit without destroying the host.
    void EndRun();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    void SetInputFilter(InputFilter filter) { filter_ = std::move(filter); }
    /// Writes what reaches the engine each frame (after the filter), with the frame's time.
    void SetRecorder(std::unique_ptr<InputRecorder> recorder);
    /// Takes the pointer and keys from `replay` instead of the window (a window close still
    /// quits), and its frame times where it has them. Without a frame limit the loop stops
    /// after the replay's last frame.
    void SetReplay(std::unique_ptr<InputReplay> replay);
    /// The game's part of the scene dump.
    void SetSceneDumpPart(SceneDumpPart part) { dumpPart_ = std::move(part); }

    /// Runs frames until the loop stops (see above). Fails only when the screenshot or the scene
    /// dump could not be written.
    Status Run();
    /// Runs one whole frame: input, the engine's frame, the screenshot if it is the last one,
    /// and showing it; false when the loop should stop after it. Run() is a loop over this, and
    /// a loop that the platform drives (the browser's) can call it once per callback. While the
    /// start goes in parts, runs the next part instead; false when it failed (no window, no
    /// renderer: RunStatus() says why, as Create() would have).
    bool RunFrame();
    /// Whether the start has finished and RunFrame() runs real frames (see startInParts).
    bool Started() const { return startPart_ == StartPartCount; }
    /// After the last frame, what Run() returns (for a loop that the platform drives); after a
    /// failed start part, why it failed.
    Status RunStatus() const { return runStatus_; }
    /// Frames run so far.
    int FrameCount() const { return frames_; }
    /// Frames that drew something: a frame that changed nothing on screen is not drawn again.
    int DrawnFrameCount() const { return drawnFrames_; }
    /// Frames in a row that changed nothing and had no input or running task; from a few on, a
    /// window sleeps until input or the next delayed call instead of running at 60 frames per
    /// second.
    int IdleFrameCount() const { return idleFrames_; }

    /// Longest busy time a window's frame passes to the engine, in seconds (after a stall, a
    /// breakpoint or a dragged window the game slows down rather than jumping ahead); time the
    /// loop slept passes on whole.
    static constexpr float MaxFrameSeconds = 0.1f;
    static constexpr float HeadlessFrameSeconds = 1.0f / 60.0f;

    // The systems, for wiring and tests. Sprites and font may be null (creation failed, logged).
    Engine& engine() { return *engine_; }
    RenderDevice& device() { return *device_; }
    AudioDevice& audio() { return *audio_; }
    SpriteRegistry* sprites() { return sprites_.get(); }
    FontAtlas* font() { return font_.get(); }
    UiSystem& ui() { return *ui_; }
    SceneRenderer& renderer() { return *renderer_; }
    /// Null in a headless host.
    Window* window() { return window_.get(); }

private:
    explicit Host(const HostDef& def);
    InputFrame PollInput();
    /// A replay's resize: a window is asked to take the size; an off-screen frame takes it at
    /// once, with the screen.
    void ReplayResize(glm::dvec2 points);
    float NextFrameSeconds();
    /// How long an idle window may sleep: until the next delayed call or the time a component
    /// asked to be woken (Time::WakeWithin); none when nothing is scheduled (until input).
    std::optional<double> IdleWaitSeconds() const;
    /// After the last frame: the screenshot (of a freshly drawn frame if this one was not
    /// drawn), the scene dump, the reason for stopping.
    void FinishRun(bool frameDrawn);
    // The start in parts: each call does the next one (or the next slice of the sprites). Fails
    // when the window or the renderer cannot be made.
    enum StartPart {
        OpenWindow,  // headless: the off-screen frame
        OpenRenderer,
        OpenSound,
        DrawSprites,
        MakeFont,
        MakeSystems,
        BuildFirstScene,
        RasteriseFirstGlyphs,  // the first scene's texts, so its first frame need not
        StartPartCount
    };
    Status RunStartPart();
    // True once every sprite is drawn and uploaded.
    bool DrawSomeSprites();
    // True once every glyph of the first scene's shown texts is in the atlas.
    bool RasteriseSomeGlyphs();

    HostDef def_;
    // Declared in the order they are made; destroyed in reverse.
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<InputPump> pump_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<SpriteRegistry> sprites_;
    std::optional<SpriteRegistry::Drawing> spriteDrawing_;  // while the start draws them
    std::optional<std::u32string> firstGlyphs_;             // left to rasterise
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Physics2DSystem> physics_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<Engine> engine_;

    InputFilter filter_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputReplay> replay_;
    SceneDumpPart dumpPart_;
    std::vector<InputEvent> events_;
    glm::vec2 pointer_{0, 0};
    int frames_ = 0;
    int drawnFrames_ = 0;
    int idleFrames_ = 0;
    int startPart_ = 0;  // start parts done
    float density_ = 1.0f;
    bool hadEvents_ = false;
    Status runStatus_ = Status::Ok();  // the screenshot's and the scene dump's
    double lastFrameTime_ = -1;        // seconds on a steady clock; < 0 before the first frame
    std::thread stopWatcher_;          // a window's: wakes its event wait on SIGTERM/SIGINT
};

}  // namespace platform
