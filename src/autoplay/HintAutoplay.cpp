/*
 * Picks the widget to tap now and turns it into a press frame followed by a release frame. Next()
 * sends a pending release first, then counts down wait_, and only then asks Decide(), which checks
 * the video, the two hint dialogs, other menus and the board in that order. Decide() also keeps
 * landing_ between calls, so asking it has side effects.
 */
#include "autoplay/HintAutoplay.h"

#include "game/engine/GameEngine.h"
#include "hints/HintManager.h"
#include "hints/HintWidgetNames.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/services/TestVideoOverlay.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "ui/ModalMenu.h"
#include "ui/UiUtils.h"

namespace sumcross {

namespace {

constexpr std::string_view VIDEO_OVERLAY = "TestVideoOverlay";
constexpr std::string_view VIDEO_CLOSE = "CloseButton";

bool IsOpen(const platform::Scene& scene, const char* menu) {
    const platform::SceneObject* o = scene.Find(menu);
    const ModalMenu* m = o != nullptr ? o->GetComponent<ModalMenu>() : nullptr;
    return m != nullptr && m->IsOpen();
}

}  // namespace

std::string_view HintAutoplay::Decide() {
    const platform::Scene& scene = platform::SceneManager::ActiveScene();
    if (const platform::SceneObject* video = scene.Find(VIDEO_OVERLAY)) {
        const auto* overlay = video->GetComponent<platform::TestVideoOverlay>();
        // Watched to the end: only then does the close button pay for the hint.
        return overlay != nullptr && overlay->Remaining() <= 0 ? VIDEO_CLOSE : std::string_view();
    }
    const GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr || engine->GameState() == GameState::Win) {
        return {};
    }
    // The two hint dialogs are ModalMenus themselves, so they are tested before the general check
    // below, which answers any open menu by waiting.
    if (IsOpen(scene, HintManager::ERROR_DIALOG)) {
        return HINT_RETRY_BUTTON;
    }
    if (IsOpen(scene, HintManager::CONFIRMATION_MENU)) {
        return HINT_CONFIRM_BUTTON;
    }
    if (ModalMenu::IsModalMenuOpen() || engine->GameState() != GameState::Playing) {
        return {};
    }
    // A player waits until the last hinted tile has landed, and a moment more for it to link.
    const auto* hints = engine->Object().GetComponent<HintManager>();
    // The glide is watched frame by frame: a wait begun while it ran could end the very frame
    // it lands, before the tile links.
    if (hints != nullptr && hints->RunningTaskCount() > 0) {
        landing_ = true;
        return {};
    }
    // The first call that finds no glide left starts the wait, so it is counted from the landing.
    // Once it has run out, the flag is clear and the hint button is reached.
    if (landing_) {
        landing_ = false;
        wait_ = THINK_FRAMES;
        return {};
    }
    return UiUtils::HINT_BUTTON;
}

platform::InputFrame HintAutoplay::Next(const platform::InputFrame& real) {
    platform::InputFrame out;
    out.quitRequested = real.quitRequested;
    out.pointerPosition = pointer_;
    if (releasePending_) {
        releasePending_ = false;
        out.pointerWentUp = true;
        // The wait starts at the release, so 15 idle frames pass before the next decision.
        wait_ = THINK_FRAMES;
        return out;
    }
    if (wait_ > 0) {
        --wait_;
        return out;
    }
    const std::string_view target = Decide();
    if (target.empty()) {
        return out;
    }
    const platform::SceneObject* o = platform::SceneManager::ActiveScene().Find(target);
    const auto* button = o != nullptr ? o->GetComponent<platform::UiButton>() : nullptr;
    const auto* element = o != nullptr ? o->GetComponent<platform::UiElement>() : nullptr;
    // No wait is set here, so a widget that is absent or disabled is looked at again on the next
    // frame.
    if (button == nullptr || element == nullptr || !button->Interactable()) {
        return out;
    }
    // Counted only after the button proved tappable, so frames spent waiting for it add nothing.
    if (target == UiUtils::HINT_BUTTON) {
        ++hintsRequested_;
    }
    pointer_ = element->ScreenRect().Center();
    out.pointerPosition = pointer_;
    out.pointerWentDown = true;
    out.pointerHeld = true;
    releasePending_ = true;
    return out;
}

}  // namespace sumcross
