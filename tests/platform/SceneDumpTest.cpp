// The engine's scene dump: every object in tree order, widgets with their state, rectangles in
// window points with y down, and a sprite's rectangle exactly where the frame shows it.
#include "platform/SceneDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "EngineTestSupport.h"
#include "TempDir.h"
#include "platform/Host.h"
#include "platform/core/Camera.h"
#include "platform/core/Screen.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

using namespace platform;

namespace {

class SceneDumpTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::Set(540, 960, 1); }

    testsupport::EngineReset reset;
    testsupport::TempDir dir;
};

// 400 x 300 pixels at 2 pixels per point: a 200 x 150 point window. The camera shows 10 world
// units in height, so one unit is 30 pixels, 15 points.
TEST_F(SceneDumpTest, ObjectsWidgetsAndWhereTheyAreDrawn) {
    HostDef def;
    def.headless = true;
    def.size = {400, 300};
    def.headlessDensity = 2.0f;
    def.frames = 2;
    def.screenshotPath = (dir.path() / "frame.png").string();
    def.dumpScenePath = (dir.path() / "scene.json").string();
    auto host = Host::Create(def);
    ASSERT_TRUE(host) << host.error();
    Scene& scene = SceneManager::ActiveScene();

    SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>();
    // A red 2 x 1 bar at (1, 2), turned a quarter about z: drawn 1 wide and 2 high.
    SceneObject* bar = scene.CreateObject("Bar");
    bar->SetTag("Thing");
    bar->SetLocalPosition({1, 2, 0});
    bar->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto* sprite = bar->AddComponent<SpriteRenderer>();
    sprite->sprite = "square";
    sprite->color = {1, 0, 0, 1};
    sprite->size = {2, 1};
    SceneObject* hidden = scene.CreateObject("Hidden", bar);
    hidden->SetLocalPosition({0, 0, 0});
    hidden->SetActive(false);
    // A 40 x 20 point button 10 points in from the top-left corner, switched off; a faded image.
    SceneObject* button = scene.CreateObject("Button");
    button->AddComponent<UiElement>()->Place({0, 1}, {10, -10}, {40, 20});
    button->GetComponent<UiElement>()->pivot = {0, 1};
    button->AddComponent<UiImage>();
    button->AddComponent<UiButton>()->SetEnabled(false);
    SceneObject* faded = scene.CreateObject("Faded", button);
    faded->AddComponent<UiElement>()->Stretch();
    faded->AddComponent<UiImage>();
    faded->AddComponent<UiLabel>()->text = "Play +2";
    button->GetComponent<UiElement>()->alpha = 0.0f;

    int partCalls = 0;
    host->SetSceneDumpPart([&](nlohmann::ordered_json& dump) {
        ++partCalls;
        dump["game"] = "added";
    });
    ASSERT_TRUE(host->Run());
    EXPECT_EQ(partCalls, 1);

    std::ifstream in(def.dumpScenePath);
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["scene"], scene.Name());
    EXPECT_EQ(dump["frame"], 2);
    EXPECT_EQ(dump["game"], "added");

    const nlohmann::json& objects = dump["objects"];
    ASSERT_EQ(objects.size(), 5u) << objects.dump();
    const char* order[] = {"Main Camera", "Bar", "Hidden", "Button", "Faded"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(objects[i]["name"], order[i]);
    }
    EXPECT_EQ(objects[1]["tag"], "Thing");
    EXPECT_EQ(objects[1]["active"], true);
    EXPECT_EQ(objects[2]["active"], false);
    // The camera projects to the window's centre; an object without a sprite is a point.
    EXPECT_EQ(objects[0]["screenRect"], nlohmann::json::array({100.0, 75.0, 0.0, 0.0}));
    EXPECT_EQ(objects[2]["screenRect"], nlohmann::json::array({115.0, 45.0, 0.0, 0.0}));
    // (1, 2) is 15 points right of and 30 points above the centre: (115, 45), y down.
    const nlohmann::json& rect = objects[1]["screenRect"];
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_NEAR(rect[0].get<double>(), 107.5, 1e-3);
    EXPECT_NEAR(rect[1].get<double>(), 30.0, 1e-3);
    EXPECT_NEAR(rect[2].get<double>(), 15.0, 1e-3);
    EXPECT_NEAR(rect[3].get<double>(), 30.0, 1e-3);

    // The frame agrees: red just inside each edge of the rectangle, not red just outside.
    auto image = Image::Load(def.screenshotPath);
    ASSERT_TRUE(image) << image.error();
    const auto red = [&](double xPoints, double yPoints) {
        const Pixel p = image->At(static_cast<int>(xPoints * 2), static_cast<int>(yPoints * 2));
        return p.r > 200 && p.g < 60 && p.b < 60;
    };
    const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    EXPECT_TRUE(red(x + w / 2, y + h / 2));
    EXPECT_TRUE(red(x + 1, y + h / 2));
    EXPECT_TRUE(red(x + w - 1, y + h / 2));
    EXPECT_TRUE(red(x + w / 2, y + 1));
    EXPECT_TRUE(red(x + w / 2, y + h - 1));
    EXPECT_FALSE(red(x - 1, y + h / 2));
    EXPECT_FALSE(red(x + w + 1, y + h / 2));
    EXPECT_FALSE(red(x + w / 2, y - 1));
    EXPECT_FALSE(red(x + w / 2, y + h + 1));

    const nlohmann::json& widgets = dump["widgets"];
    ASSERT_EQ(widgets.size(), 2u) << widgets.dump();
    EXPECT_EQ(widgets[0]["name"], "Button");
    EXPECT_EQ(widgets[0]["screenRect"], nlohmann::json::array({10.0, 10.0, 40.0, 20.0}));
    EXPECT_EQ(widgets[0]["interactable"], false);
    EXPECT_EQ(widgets[0]["visible"], false);  // alpha 0
    EXPECT_EQ(widgets[1]["name"], "Faded");
    EXPECT_EQ(widgets[1]["visible"], false);  // through its parent's alpha
    EXPECT_EQ(widgets[1]["interactable"], false);
    EXPECT_EQ(widgets[1]["screenRect"], widgets[0]["screenRect"]);
    EXPECT_FALSE(widgets[0].contains("text"));  // no label
    EXPECT_EQ(widgets[1]["text"], "Play +2");
}

TEST_F(SceneDumpTest, WithoutACameraWorldRectanglesAreNullAndAnUnwritableFileFailsTheRun) {
    testsupport::LogCapture log;
    HostDef def;
    def.headless = true;
    def.frames = 1;
    def.dumpScenePath = (dir.path() / "missing" / "scene.json").string();
    auto host = Host::Create(def);
    ASSERT_TRUE(host);
    SceneObject* tile = SceneManager::ActiveScene().CreateObject("Tile");
    tile->AddComponent<SpriteRenderer>()->sprite = "square";
    const nlohmann::ordered_json dump = DumpScene(SceneManager::ActiveScene(), 7);
    EXPECT_EQ(dump["frame"], 7);
    EXPECT_TRUE(dump["objects"][0]["screenRect"].is_null());
    EXPECT_FALSE(host->Run());
    EXPECT_TRUE(log.ContainsSubstring("cannot write the scene dump"));
}

}  // namespace
