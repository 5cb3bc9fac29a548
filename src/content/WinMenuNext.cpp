/*
 * Lays out the win menu for one of two cases, depending on whether the current level has an open
 * next level. Arrange sets positions, heights and the look of "Play again" in both cases, because
 * the same buttons are reused and may still carry the other arrangement. PlayNext looks the next
 * level up again when it is called instead of relying on what Arrange found.
 */
#include "content/WinMenuNext.h"

#include "content/NextLevel.h"
#include "game/LevelDef.h"
#include "game/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/Painted.h"

namespace sumcross::content {

namespace {

// Points from the card's centre; "Next" is taller than the others, which are a little lower
// beside it so that three fit on the low card.
constexpr float NEXT_Y = 24;
constexpr float NEXT_HEIGHT = 76;
constexpr float BUTTON_HEIGHT = 64;
constexpr float SMALL_BUTTON_HEIGHT = 56;

// Changes the vertical offset and the height alone; the horizontal offset and the width stay as
// the menu was built.
void Place(platform::SceneObject* button, float y, float height) {
    if (auto* element = button->GetComponent<platform::UiElement>()) {
        element->offset.y = y;
        element->size.y = height;
    }
}

// The face and the label change roles together, so that the text keeps its contrast with what lies
// behind it. Labels are looked for among the direct children.
void Look(platform::SceneObject* button, bool filled) {
    if (auto* face = button->GetComponent<platform::UiImage>()) {
        face->sprite = filled ? "button" : "buttonOutline";
        Painted::Paint(*face, filled ? PaletteRole::Primary : PaletteRole::Secondary);
    }
    for (platform::SceneObject* child : button->Children()) {
        if (auto* label = child->GetComponent<platform::UiLabel>()) {
            Painted::Paint(*label, filled ? PaletteRole::OnPrimary : PaletteRole::Secondary);
        }
    }
}

}  // namespace

void WinMenuNext::Arrange() {
    platform::SceneObject* n = next.Get();
    platform::SceneObject* again = playAgain.Get();
    platform::SceneObject* m = map.Get();
    // The layout depends on all three buttons, so nothing is touched until each is set.
    if (n == nullptr || again == nullptr || m == nullptr) {
        return;
    }
    const LevelDef* level = LevelManager::currentLevel;
    const bool hasNext = level != nullptr && NextOpenLevel(*level) != nullptr;
    n->SetActive(hasNext);
    if (hasNext) {
        Place(n, NEXT_Y, NEXT_HEIGHT);
        Place(again, -44, SMALL_BUTTON_HEIGHT);
        Place(m, -104, SMALL_BUTTON_HEIGHT);
    } else {
        // The two buttons are 76 points apart and 64 high, which leaves a gap of 12.
        Place(again, 10, BUTTON_HEIGHT);
        Place(m, -66, BUTTON_HEIGHT);
    }
    // Just one button is filled at a time: this one gives up the filled look when "Next" is shown.
    Look(again, !hasNext);
}

void WinMenuNext::PlayNext() {
    const LevelDef* level = LevelManager::currentLevel;
    if (const LevelDef* next = level != nullptr ? NextOpenLevel(*level) : nullptr) {
        LevelManager::LoadLevel(*next);
    }
}

}  // namespace sumcross::content
