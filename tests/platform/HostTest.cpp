// The headless host: the loop's stop conditions, the input filter reaching the engine, Screen
// and the screenshot of the last frame.
#include "platform/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Image.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace {

class QuitAtFrame : public Component {
public:
    explicit QuitAtFrame(int frame) : frame_(frame) {}
    void Update() override {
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
    void TearDown() override { Screen::Set(540, 960, 1); }

    std::unique_ptr<Host> Make(int frames, std::string screenshot = {},
                               glm::ivec2 size = {540, 960}) {
        HostDef def;
        def.headless = true;
        def.frames = frames;
        def.screenshotPath = std::move(screenshot);
        def.size = size;
        auto host = Host::Create(def);
        EXPECT_TRUE(host) << host.error();
        return host.Take();
    }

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
    EXPECT_NEAR(Time::UnscaledTime(), 3.0 / 60.0, 1e-6);
    auto image = Image::Load(shot);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), 300);
    EXPECT_EQ(image->height(), 400);

    host.reset();
    EXPECT_EQ(Audio::Device(), nullptr);
}

TEST_F(HostTest, StopsAfterTheFrameThatQuits) {
    struct Case {
        const char* name;
        bool byFilter;  // else by Application::Quit from a component
    };
    for (const Case c : {Case{"filter", true}, Case{"Application::Quit", false}}) {
        SceneManager::Reset();
        Application::ClearQuit();
        auto host = Make(100);
        ASSERT_NE(host, nullptr);
        int filtered = 0;
        if (c.byFilter) {
            host->SetInputFilter([&](const InputFrame& real) {
                InputFrame frame = real;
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
    SceneObject* button = SceneManager::ActiveScene().CreateObject("Button");
    button->AddComponent<UiElement>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    button->AddComponent<UiImage>();
    int clicks = 0;
    button->AddComponent<UiButton>()->AddClickHandler([&] { ++clicks; });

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
        return script[static_cast<size_t>(frame++)];
    });
    ASSERT_TRUE(host->Run());
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HostTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    testsupport::LogCapture log;
    auto host = Make(1, (dir.path() / "missing" / "x.png").string());
    ASSERT_NE(host, nullptr);
    EXPECT_FALSE(host->Run());
}

TEST_F(HostTest, RefusesAnEmptyFrame) {
    testsupport::LogCapture log;
    HostDef def;
    def.headless = true;
    def.size = {0, 960};
    EXPECT_FALSE(Host::Create(def));
}
