/*
 * Fills in the hint controls of a puzzle scene whose HUD and menus are already built. It rewires
 * the hint button, then finds the confirmation and error cards by name, resizes them, adds a
 * message and a main button, and moves the existing cancel or close button below. The click
 * handlers hold Refs and look their targets up at each click. A button or card that is not found
 * is skipped, and the rest is still built.
 */
#include "content/HintContent.h"

#include <functional>
#include <string>

#include "content/Widgets.h"
#include "hints/HintManager.h"
#include "hints/HintWidgetNames.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "ui/ModalMenu.h"
#include "ui/Painted.h"
#include "ui/UiUtils.h"

namespace sumcross::content {

namespace {

using platform::Ref;
using platform::SceneObject;

// The look of the puzzle scene's menus (points).
constexpr float BUTTON_WIDTH = 260;
constexpr float BUTTON_HEIGHT = 64;

/// A text of the card `y` points above its middle.
void Text(platform::Scene& scene, SceneObject* card, const std::string& name, float y,
          const std::string& text, float fontSize, PaletteRole ink) {
    // The box is 2.6 font sizes tall to hold two lines: at size 24 that is 62.4 points.
    AddLabel(*Placed(scene, name, card, {0.5f, 0.5f}, {0, y}, {360, fontSize * 2.6f}), text,
             fontSize, ink);
}

void PrimaryButton(platform::Scene& scene, SceneObject* card, const std::string& name, float y,
                   const std::string& text, std::function<void()> onClick) {
    platform::UiButton* button =
        Button(scene, name, card, {0.5f, 0.5f}, {0, y}, {BUTTON_WIDTH, BUTTON_HEIGHT}, "button",
               PaletteRole::Primary, std::move(onClick));
    Label(scene, "Label", &button->Object(), text, 30, PaletteRole::OnPrimary);
}

/// The "Card" of a menu built by the puzzle scene, or null.
SceneObject* CardOf(platform::Scene& scene, const char* menu) {
    // Each step of the lookup passes null on, so a menu with another structure gives null instead
    // of a crash.
    SceneObject* holder = scene.Find(menu);
    SceneObject* screen = holder != nullptr ? holder->FindChild("Screen") : nullptr;
    return screen != nullptr ? screen->FindChild("Card") : nullptr;
}

// Changes only the height of an existing child and keeps its x, size and handlers; a missing child
// is ignored. The card itself must not be null.
void MoveTo(SceneObject* card, const char* child, float y) {
    SceneObject* o = card->FindChild(child);
    if (auto* element = o != nullptr ? o->GetComponent<platform::UiElement>() : nullptr) {
        element->offset.y = y;
    }
}

void SetHeight(SceneObject* card, float height) {
    if (auto* element = card->GetComponent<platform::UiElement>()) {
        element->size.y = height;
    }
}

}  // namespace

void BuildHintContent(platform::Scene& scene, SceneObject* gameEngine) {
    const Ref<HintManager> hints = gameEngine->GetComponent<HintManager>();

    if (SceneObject* o = scene.Find(UiUtils::HINT_BUTTON)) {
        if (auto* button = o->GetComponent<platform::UiButton>()) {
            // Handlers added earlier are dropped first, so one click plays one sound and asks for
            // one hint.
            button->RemoveAllClickHandlers();
            button->AddClickHandler(PlayButtonSound);
            button->AddClickHandler([hints] {
                if (HintManager* h = hints.Get()) {
                    h->GetHint();
                }
            });
        }
    }

    // Layouts from the top of the card down: title, message, buttons.
    if (SceneObject* card = CardOf(scene, HintManager::CONFIRMATION_MENU)) {
        // Measured from the card's middle, the message at 70 spans about 39 to 101 and the button
        // at -20 spans -52 to 12, so they do not touch.
        SetHeight(card, 360);
        Text(scene, card, "HintMessage", 70, "Watch a short video\nto place one tile.", 24,
             PaletteRole::Text);
        PrimaryButton(scene, card, HINT_CONFIRM_BUTTON, -20, "Watch a video", [hints] {
            if (HintManager* h = hints.Get()) {
                h->ShowAddAndHint();
            }
        });
        MoveTo(card, "HintCancelButton", -110);
    }

    if (SceneObject* card = CardOf(scene, HintManager::ERROR_DIALOG)) {
        SetHeight(card, 360);
        Text(scene, card, "HintErrorMessage", 70, "No video is ready.\nTry again in a moment.", 24,
             PaletteRole::Text);
        // The menu component sits above the card, so it is looked up through the parents once here
        // and captured for the click.
        const Ref<ModalMenu> dialog = card->GetComponentInParent<ModalMenu>();
        PrimaryButton(scene, card, HINT_RETRY_BUTTON, -20, "Try again", [hints, dialog] {
            // The dialog gives way to the confirmation, so only one menu is open at a time.
            if (ModalMenu* d = dialog.Get()) {
                d->Close();
            }
            if (HintManager* h = hints.Get()) {
                h->GetHint();
            }
        });
        MoveTo(card, "HintErrorCloseButton", -110);
    }
}

}  // namespace sumcross::content
