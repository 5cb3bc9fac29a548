// The headless host: the loop's stop conditions, the input filter reaching the engine, Screen
// and the screenshot of the last frame.
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

using namespace platform;

namespace {

// Runs a headless Host for whole runs and checks its frame counts, clock, input path, redraw
// decisions and screenshot file. A host is created from a HostDef, objects go into the active
// scene before frames run, and Run then steps until the frame limit, a quit or the end of a
// replay. Input passes from the real or replayed frame through the filter to the engine. Scenes,
// time, the quit flag and the screen size are static and outlive a host, so the fixture puts them
// back around a test. Pictures are checked by loading the written file again.
class QuitAtFrame : public Component {
public:
    explicit QuitAtFrame(int frame) : frame_(frame) {}
    void Update() override {
        // The count goes up before the comparison, so frame 1 is the first update and 4 quits
        // during the fourth. A frame of 0 would never match.
        if (++updates_ == frame_) {
            Application::Quit();
        }
    }

private:
    int frame_;
    int updates_ = 0;
};

class HostTest : public ::testing::Test {
protected:
    // Creating a host sets the static screen size from its definition, 300 x 400 in one test, and
    // EngineReset doesn't touch Screen. Without this the next test would start with that size.
    void TearDown() override { Screen::Set(540, 960, 1); }

    std::unique_ptr<Host> Make(int frames, std::string screenshot = {},
                               glm::ivec2 size = {540, 960}) {
        HostDef def;
        def.headless = true;
        def.frames = frames;
        def.screenshotPath = std::move(screenshot);
        def.size = size;
        auto host = Host::Create(def);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. Callers therefore test the pointer themselves before they use it.
        EXPECT_TRUE(host) << host.error();
        return host.Take();
    }

    // A 100-point button in the middle of the screen that counts its clicks in `clicks`.
    static void AddCentreButton(int& clicks) {
        SceneObject* button = SceneManager::ActiveScene().CreateObject("Button");
        // In the default 540 x 960 window the centre is (270, 480), the point the input scripts
        // tap. A test with another size would have to move its taps.
        button->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        button->AddComponent<UiImage>();
        // The handler holds a reference to the caller's counter, so that counter must be alive
        // whenever frames run.
        button->AddComponent<UiButton>()->AddClickHandler([&clicks] { ++clicks; });
    }

    // A host local to a test body dies before these members, so the final reset runs with no host
    // left and the directory outlives the files written into it.
    testsupport::EngineReset reset;
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(HostTest, RunsTheFrameLimitAtAFixedStepAndWritesTheLastFrame) {
    const std::string shot = (dir.path() / "last.png").string();
    auto host = Make(3, shot, {300, 400});
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 400);
    EXPECT_EQ(Audio::Device(), &host->audio());

    ASSERT_TRUE(host->Run());
    EXPECT_EQ(host->FrameCount(), 3);
    EXPECT_EQ(Time::FrameCount(), 3u);
    // Three headless frames of 1/60 s make 0.05 s, however long the run really took.
    EXPECT_NEAR(Time::UnscaledTime(), 3.0 / 60.0, 1e-6);
    auto image = Image::Load(shot);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), 300);
    EXPECT_EQ(image->height(), 400);

    // The audio device is published through a static pointer, which must not outlast the host that
    // owns the device.
    host.reset();
    EXPECT_EQ(Audio::Device(), nullptr);
}

TEST_F(HostTest, StopsAfterTheFrameThatQuits) {
    struct Case {
        const char* name;
        bool byFilter;  // else by Application::Quit from a component
    };
    for (const Case c : {Case{"filter", true}, Case{"Application::Quit", false}}) {
        // The fixture resets only around the whole test, so each case clears the scenes and the
        // quit flag itself.
        SceneManager::Reset();
        Application::ClearQuit();
        // A limit of 100 is far above the expected 4, so a run that ignores the quit shows up as a
        // wrong count.
        auto host = Make(100);
        ASSERT_NE(host, nullptr);
        int filtered = 0;
        if (c.byFilter) {
            host->SetInputFilter([&](const InputFrame& real) {
                InputFrame frame = real;
                // True on the fourth call only. The frame that carries the request still runs and
                // is counted, hence 4 and not 3.
                frame.quitRequested = ++filtered == 4;
                return frame;
            });
        } else {
            SceneManager::ActiveScene().CreateObject("Quitter")->AddComponent<QuitAtFrame>(4);
        }
        ASSERT_TRUE(host->Run());
        EXPECT_EQ(host->FrameCount(), 4) << c.name;
    }
}

TEST_F(HostTest, FilteredInputReachesTheEngineOncePerFrame) {
    auto host = Make(3);
    ASSERT_NE(host, nullptr);
    int clicks = 0;
    AddCentreButton(clicks);

    // One tap spread over three frames: pressed, held, released. The position is the same in all
    // of them, so press and release land on the same button.
    std::vector<InputFrame> script(3);
    script[0].pointerWentDown = script[0].pointerHeld = true;
    script[1].pointerHeld = true;
    script[2].pointerWentUp = true;
    for (InputFrame& f : script) {
        f.pointerPosition = {270, 480};
    }
    int frame = 0;
    host->SetInputFilter([&](const InputFrame& real) {
        // Headless: no real pointer, only what the filter says.
        EXPECT_FALSE(real.pointerWentDown || real.pointerHeld || real.pointerWentUp);
        // The index moves on with each call, and the frame limit of 3 is what keeps it inside the
        // script. Its final value also proves one call per frame.
        return script[static_cast<size_t>(frame++)];
    });
    ASSERT_TRUE(host->Run());
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HostTest, AReplayDrivesTheEngineWithItsFrameTimesAndEndsTheRun) {
    const std::filesystem::path file = dir.path() / "tap.jsonl";
    // Frame 3 has no line: the pointer pressed in frame 2 stays held until the release in frame 4.
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << "{\"frame\":1,\"type\":\"frame\",\"dt\":0.05}\n"
                           "{\"frame\":2,\"type\":\"down\",\"x\":270,\"y\":480}\n"
                           "{\"frame\":4,\"type\":\"up\",\"x\":270,\"y\":480}\n";
    auto replay = InputReplay::Load(file);
    ASSERT_TRUE(replay) << replay.error();
    auto host = Make(0);  // no frame limit: the replay's last frame ends the run
    ASSERT_NE(host, nullptr);
    int clicks = 0;
    AddCentreButton(clicks);
    host->SetReplay(replay.Take());
    // The recorder sees the replayed input; the filter comes between them.
    const std::filesystem::path copy = dir.path() / "copy.jsonl";
    auto recorder = InputRecorder::Open(copy);
    ASSERT_TRUE(recorder);
    host->SetRecorder(recorder.Take());
    int filtered = 0;
    host->SetInputFilter([&](const InputFrame& replayed) {
        ++filtered;
        return replayed;
    });

    ASSERT_TRUE(host->Run());
    EXPECT_EQ(host->FrameCount(), 4);
    EXPECT_EQ(filtered, 4);
    EXPECT_EQ(clicks, 1);
    // Frame 1 lasted its recorded 0.05 s, the others the headless 1/60 s.
    EXPECT_NEAR(Time::UnscaledTime(), 0.05 + 3.0 / 60.0, 1e-6);
    // The host owns the recorder, so both end here before the copy is read back.
    host.reset();
    auto again = InputReplay::Load(copy);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->LastFrame(), 4);
    // Exact comparisons on purpose: a frame time must survive being written as text and read
    // again.
    EXPECT_EQ(again->FrameSeconds(1), 0.05f);
    EXPECT_EQ(again->FrameSeconds(3), Host::HeadlessFrameSeconds);
    EXPECT_TRUE(again->Frame(1).pointerPosition == glm::vec2(0, 0));
    EXPECT_TRUE(again->Frame(2).pointerWentDown);
    EXPECT_TRUE(again->Frame(3).pointerHeld);
    EXPECT_TRUE(again->Frame(4).pointerWentUp);
}

TEST_F(HostTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    testsupport::LogCapture log;
    // The directory "missing" is never made, so the path can't be opened. Creating the host still
    // succeeds; the failure comes out of Run.
    auto host = Make(1, (dir.path() / "missing" / "x.png").string());
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->Run());
}

TEST_F(HostTest, RefusesAnEmptyFrame) {
    testsupport::LogCapture log;
    HostDef def;
    def.headless = true;
    // One zero side is enough for a refusal, even with a valid height.
    def.size = {0, 960};
    EXPECT_FALSE(Host::Create(def));
}

namespace {

/// Paints its image `to` at the given update, or on every update when `at` is 0.
class Repaint : public Component {
public:
    Repaint(int at, Color to) : at_(at), to_(to) {}
    void Update() override {
        ++updates_;
        if (at_ == 0) {
            // Green alternates between 1 and 0, so each update differs from the one before. After
            // ten updates 10 % 2 is 0, which leaves pure blue for the screenshot.
            Object().GetComponent<UiImage>()->color =
                Color{0, static_cast<float>(updates_ % 2), 1, 1};
        } else if (updates_ == at_) {
            Object().GetComponent<UiImage>()->color = to_;
        }
    }

private:
    int at_;
    Color to_;
    int updates_ = 0;
};

Task Forever() {
    for (;;) {
        // Gives control back until the next frame. Without it the loop would never let the first
        // frame finish.
        co_await NextFrame{};
    }
}

/// Starts a task that changes nothing on screen and never ends.
class Busy : public Component {
public:
    void Start() override { StartTask(Forever()); }
};

}  // namespace

// A frame equal to the last one is counted but not drawn again, and the screenshot is still
// the last frame's picture; running tasks keep a frame from counting as idle.
TEST_F(HostTest, FramesThatChangeNothingCountButAreNotDrawnAgain) {
    const Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1};
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        int drawn;
        int idle;      // idle frames in a row at the end
        Pixel centre;  // of the screenshot
    };
    // Over ten frames, "at rest" draws frame 1 and idles for the other 9. "one change" draws
    // frames 1 and 5, leaving 6 to 10 idle. "task running" draws once yet has no idle frames, so
    // drawn and idle need not add up to ten.
    const Case cases[] = {
        {"at rest", [](SceneObject&) {}, 1, 9, {255, 0, 0, 255}},
        {"one change",
         [&](SceneObject& o) { o.AddComponent<Repaint>(5, GREEN); },
         2,
         5,
         {0, 255, 0, 255}},
        {"moving",
         [](SceneObject& o) { o.AddComponent<Repaint>(0, Color{}); },
         10,
         0,
         {0, 0, 255, 255}},
        {"task running", [](SceneObject& o) { o.AddComponent<Busy>(); }, 1, 0, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::Reset();
        const std::string shot = (dir.path() / (std::string(c.name) + ".png")).string();
        auto host = Make(10, shot, {100, 100});
        ASSERT_NE(host, nullptr);
        SceneObject* image = SceneManager::ActiveScene().CreateObject("Image");
        // The image fills the 100 x 100 window, so the pixel at (50, 50) shows its colour.
        image->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
        image->AddComponent<UiImage>()->color = RED;
        c.add(*image);
        ASSERT_TRUE(host->Run());
        EXPECT_EQ(host->FrameCount(), 10);
        EXPECT_EQ(host->DrawnFrameCount(), c.drawn);
        EXPECT_EQ(host->IdleFrameCount(), c.idle);
        auto picture = Image::Load(shot);
        ASSERT_TRUE(picture) << picture.error();
        EXPECT_EQ(picture->At(50, 50), c.centre);
    }
}

// Glyphs added to a texture change the picture even when every draw stays the same.
TEST_F(HostTest, ATextureChangeRedrawsAnUnchangedFrame) {
    auto host = Make(0, {}, {40, 40});
    ASSERT_NE(host, nullptr);
    // The first frame draws and the second repeats it, which gives a settled count to compare
    // with.
    host->RunFrame();
    host->RunFrame();
    const int drawn = host->DrawnFrameCount();
    Image one(1, 1);
    one.Set(0, 0, {1, 2, 3, 255});
    // No object uses this texture. Creating it is enough to force a redraw, and only one: the
    // frame after the next is skipped again.
    const TextureId texture = host->device().CreateTexture(one);
    ASSERT_TRUE(texture.valid());
    host->RunFrame();
    EXPECT_EQ(host->DrawnFrameCount(), drawn + 1);
    host->RunFrame();
    EXPECT_EQ(host->DrawnFrameCount(), drawn + 1);
}

// A start in parts (the browser's) opens the same systems one part per call, builds the first
// scene before the first frame and then draws what a whole start draws.
TEST_F(HostTest, AStartInPartsReachesTheSameFirstFrame) {
    auto start = [&](bool inParts, const std::string& shot) {
        // (A host forgets the scenes when it ends.)
        SceneManager::RegisterScene("First", [](Scene& scene) {
            SceneObject* card = scene.CreateObject("Card");
            card->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {80, 50});
            card->AddComponent<UiImage>()->sprite = "card";
            SceneObject* label = scene.CreateObject("Label");
            label->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {80, 50});
            label->AddComponent<UiLabel>()->text = "12+3=15";
        });
        HostDef def;
        def.headless = true;
        def.size = {200, 160};
        // The size is in pixels, so at density 2 the window is 100 x 80 points and the 80 x 50
        // point card covers about 160 x 100 pixels.
        def.headlessDensity = 2;
        def.frames = 2;
        def.screenshotPath = shot;
        def.startInParts = inParts;
        auto host = Host::Create(def);
        EXPECT_TRUE(host) << host.error();
        // Asked for after Create in both ways of starting. A start in parts builds the scene while
        // it is still starting, which is why its name can be checked at frame count 0.
        SceneManager::LoadScene("First");
        return host.Take();
    };
    const std::string whole = (dir.path() / "whole.png").string();
    {
        // The inner block ends this host before the second start registers "First"; ending later,
        // it would take that registration away.
        auto host = start(false, whole);
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->Started());
        ASSERT_TRUE(host->Run());
    }
    const std::string parts = (dir.path() / "parts.png").string();
    auto host = start(true, parts);
    ASSERT_NE(host, nullptr);
    int calls = 0;
    // Until the start is complete, RunFrame opens a part and counts no frame. The bound turns a
    // start that never completes into a failed check instead of a hang.
    while (!host->Started() && calls < 1000) {
        ASSERT_TRUE(host->RunFrame()) << host->RunStatus().message();
        ++calls;
    }
    EXPECT_TRUE(host->Started());
    EXPECT_GT(calls, 1);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "First");
    EXPECT_EQ(host->FrameCount(), 0);
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Density(), 2);
    ASSERT_NE(host->font(), nullptr);
    ASSERT_NE(host->sprites(), nullptr);
    ASSERT_TRUE(host->Run());
    EXPECT_EQ(host->FrameCount(), 2);

    auto a = Image::Load(whole);
    auto b = Image::Load(parts);
    ASSERT_TRUE(a && b);
    // The loop reads both pictures with the first one's coordinates, so the sizes must match
    // before it.
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    int different = 0, inked = 0;
    for (int row = 0; row < a->height(); ++row) {
        for (int x = 0; x < a->width(); ++x) {
            different += a->At(x, row) == b->At(x, row) ? 0 : 1;
            // The corner pixel stands for the background. Counting pixels unlike it keeps two
            // equally blank pictures from passing as equal.
            inked += a->At(x, row) == a->At(0, 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(inked, 1000);  // the card and the text were drawn
}
