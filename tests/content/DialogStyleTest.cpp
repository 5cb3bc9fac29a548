// One dialog style in both scenes: every dialog's filled and outlined buttons share one colour,
// and that colour stands out from the white card, so secondary buttons show their outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "../board/PuzzleFixture.h"
#include "content/MapScene.h"
#include "platform/ui/UiImage.h"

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
};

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
