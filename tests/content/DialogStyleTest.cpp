// One dialog style in both scenes: every dialog's filled and outlined buttons share one colour,
// and that colour stands out from the white card, so secondary buttons show their outlines; and
// a dialog owns the screen: each of its buttons takes a press anywhere on its drawn rectangle,
// on every size of phone, whatever the scene has drawn beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../board/PuzzleFixture.h"
#include "content/MapScene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

using namespace sumcross;
using platform::SceneObject;

namespace {

double Luminance(platform::Color c) {
    const auto linear = [](float v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

void CollectButtonFaces(const SceneObject* o, std::vector<const platform::UiImage*>& out) {
    for (const platform::UiImage* image : o->GetComponents<platform::UiImage>()) {
        if (image->sprite == "button" || image->sprite == "buttonOutline") {
            out.push_back(image);
        }
    }
    for (const SceneObject* child : o->Children()) {
        CollectButtonFaces(child, out);
    }
}

class DialogStyleTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        content::RegisterMapScene();
    }
    /// The button faces on the card of each dialog, by dialog name.
    void Check(const char* dialog, const SceneObject* card) {
        ASSERT_NE(card, nullptr) << dialog;
        std::vector<const platform::UiImage*> faces;
        CollectButtonFaces(card, faces);
        ASSERT_FALSE(faces.empty()) << dialog;
        for (const platform::UiImage* face : faces) {
            const platform::Color c = face->color;
            if (!style) {
                style = c;
            }
            EXPECT_TRUE(std::abs(c.r - style->r) < 1e-3f && std::abs(c.g - style->g) < 1e-3f &&
                        std::abs(c.b - style->b) < 1e-3f)
                << dialog << ": " << face->Object().Name() << " is not in the dialogs' colour";
            // WCAG contrast against the white card: an outline of 3:1 or more is seen.
            const double contrast = (1.0 + 0.05) / (Luminance(c) + 0.05);
            EXPECT_GE(contrast, 3.0)
                << dialog << ": " << face->Object().Name() << " hardly shows on the card";
        }
    }
    std::optional<platform::Color> style;

    /// Presses at the corners (a point in) and the centre of each control of an open dialog
    /// reach that control.
    static void ExpectWholeRectsTakePresses(const char* dialog, ModalMenu* menu,
                                            const std::string& at) {
        ASSERT_NE(menu, nullptr) << dialog;
        std::vector<platform::UiControl*> controls;
        CollectControls(menu->modalScreen.Get(), controls);
        ASSERT_FALSE(controls.empty()) << dialog;
        const platform::Scene& scene = platform::SceneManager::ActiveScene();
        for (const platform::UiControl* control : controls) {
            const platform::UiRect r =
                control->Object().GetComponent<platform::UiElement>()->ScreenRect();
            const glm::vec2 points[] = {r.Center(),
                                        {r.min.x + 1, r.min.y + 1},
                                        {r.max.x - 1, r.min.y + 1},
                                        {r.min.x + 1, r.max.y - 1},
                                        {r.max.x - 1, r.max.y - 1}};
            for (const glm::vec2 p : points) {
                const SceneObject* hit = platform::UiSystem::HitTest(scene, p);
                while (hit != nullptr && hit != &control->Object()) {
                    hit = hit->Parent();
                }
                EXPECT_NE(hit, nullptr) << dialog << ": " << control->Object().Name() << " at "
                                        << p.x << ", " << p.y << " goes elsewhere" << at;
            }
        }
    }
    static void CollectControls(SceneObject* o, std::vector<platform::UiControl*>& out) {
        if (o == nullptr || !o->ActiveInHierarchy()) {
            return;
        }
        for (platform::UiControl* c : o->GetComponents<platform::UiControl>()) {
            out.push_back(c);
        }
        for (SceneObject* child : o->Children()) {
            CollectControls(child, out);
        }
    }
};

TEST_F(DialogStyleTest, EveryButtonOfEveryDialogTakesAPressOverItsWholeRectangle) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{320, 568}, Size{360, 640}, Size{390, 844}, Size{432, 768},
                            Size{540, 960}, Size{844, 390}, Size{1920, 1080}}) {
        platform::Screen::Set(size.w, size.h, 1);
        const std::string at = " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        StartLevel("+#+");
        Idle(3);
        for (const char* dialog :
             {"PauseMenu", "WinMenu", "HintConfirmationMenu", "HintErrorRetryDialog"}) {
            MenuNamed(dialog)->Show();
            Idle(20);  // past the entry motion
            ExpectWholeRectsTakePresses(dialog, MenuNamed(dialog), at);
            MenuNamed(dialog)->Close();
            Frame();
        }
        platform::SceneManager::LoadSceneNow("LevelsMap");
        Frame();
        MenuNamed("QuitMenu")->Show();
        Idle(20);
        ExpectWholeRectsTakePresses("QuitMenu", MenuNamed("QuitMenu"), at);
    }
}

TEST_F(DialogStyleTest, EveryDialogUsesOneColourThatShowsOnItsCard) {
    StartLevel("+1");
    for (const char* dialog :
         {"PauseMenu", "WinMenu", "HintConfirmationMenu", "HintErrorRetryDialog"}) {
        Check(dialog, MenuNamed(dialog)->modalScreen->FindChild("Card"));
    }
    platform::SceneManager::LoadSceneNow("LevelsMap");
    Frame();
    ASSERT_NE(MenuNamed("QuitMenu"), nullptr);
    Check("QuitMenu", MenuNamed("QuitMenu")->modalScreen->FindChild("Card"));
}

}  // namespace
