/*
 * Rebuilds the list of reachable controls from the live object tree on each Update, then applies
 * the keys to an index into that list. No control pointer is kept between frames, so controls may
 * appear, vanish or be disabled freely; the index is clamped to whatever list is found. A key
 * press is hit-tested like a pointer press before it acts. The ring is one object, made on first
 * need and moved from control to control.
 */
#include "ui/DialogFocus.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiToggle.h"
#include "ui/ModalMenu.h"
#include "ui/Painted.h"

namespace sumcross {

namespace {

// Points the ring stands out of its button on each side.
constexpr float RING_OUTSET = 6;

// Walks the tree parent first and skips a whole branch at its first inactive object. Only buttons
// and toggles that are interactable are taken, so sliders never get the focus.
void Collect(platform::SceneObject& o, std::vector<platform::UiControl*>& out) {
    if (!o.ActiveInHierarchy()) {
        return;
    }
    for (platform::UiControl* control : o.GetComponents<platform::UiControl>()) {
        const bool pressable = dynamic_cast<platform::UiButton*>(control) != nullptr ||
                               dynamic_cast<platform::UiToggle*>(control) != nullptr;
        if (pressable && control->Interactable()) {
            out.push_back(control);
        }
    }
    for (platform::SceneObject* child : o.Children()) {
        Collect(*child, out);
    }
}

// A control without a UiElement gets a default rect, so sorting and hit testing still have a value
// to work with.
platform::UiRect RectOf(const platform::UiControl& control) {
    const auto* element = control.Object().GetComponent<platform::UiElement>();
    return element != nullptr ? element->ScreenRect() : platform::UiRect{};
}

/// True when a press on the control's centre would reach it (nothing drawn over it).
bool Uncovered(const platform::UiControl& control) {
    const platform::SceneObject* hit =
        platform::UiSystem::HitTest(control.Object().GetScene(), RectOf(control).Center());
    // The hit may be an image inside the button, so the walk goes up through the parents until it
    // meets the control. A null hit or an unrelated object ends in false.
    for (const platform::SceneObject* o = hit; o != nullptr; o = o->Parent()) {
        if (o == &control.Object()) {
            return true;
        }
    }
    return false;
}

void Press(platform::UiControl& control) {
    if (auto* button = dynamic_cast<platform::UiButton*>(&control)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<platform::UiToggle*>(&control)) {
        // SetIsOn rather than the silent setter, so the handlers hear a key press as they would a
        // release.
        toggle->SetIsOn(!toggle->IsOn());
    }
}

}  // namespace

std::vector<platform::UiControl*> DialogFocus::Controls() const {
    std::vector<platform::UiControl*> controls;
    const auto* menu = Object().GetComponent<ModalMenu>();
    platform::SceneObject* screen = menu != nullptr ? menu->modalScreen.Get() : nullptr;
    // An empty list stands for no menu, no screen, a closed menu or one that is not on top; Update
    // tells these apart where it matters.
    if (screen == nullptr || !menu->IsOpen() || !menu->IsLastSibling()) {
        return controls;
    }
    Collect(*screen, controls);
    // Reading order: rows from the top (y up), then left to right.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const platform::UiControl* a, const platform::UiControl* b) {
                         const platform::UiRect ra = RectOf(*a), rb = RectOf(*b);
                         const float rowA = ra.Center().y, rowB = rb.Center().y;
                         // Centres closer than a quarter of the smaller height count as one row.
                         // With heights of 40 the limit is 10: centres at y 300 and 306 are
                         // ordered by x, while 320 comes before 300.
                         if (std::abs(rowA - rowB) > 0.25f * std::min(ra.Height(), rb.Height())) {
                             return rowA > rowB;
                         }
                         return ra.Center().x < rb.Center().x;
                     });
    return controls;
}

platform::UiControl* DialogFocus::Focused() const {
    const std::vector<platform::UiControl*> controls = Controls();
    if (controls.empty()) {
        return nullptr;
    }
    // The stored index may be stale if controls went away since the last Update: index 3 with two
    // controls left gives the second one.
    return controls[static_cast<size_t>(
        std::clamp(focus_, 0, static_cast<int>(controls.size()) - 1))];
}

// Shows the ring on the given control, or hides it when given null or when the focus has not been
// moved yet.
void DialogFocus::ShowRing(platform::UiControl* on) {
    platform::SceneObject* ring = ring_.Get();
    if (on == nullptr || !ringShown_) {
        if (ring != nullptr && ring->ActiveSelf()) {
            ring->SetActive(false);
        }
        return;
    }
    if (ring == nullptr) {
        ring = Object().GetScene().CreateObject(RING, &on->Object());
        ring->AddComponent<platform::UiElement>()->Stretch(-RING_OUTSET);
        auto* image = ring->AddComponent<platform::UiImage>();
        image->sprite = "buttonOutline";
        // The ring reaches past its button and is its child, so as a raycast target it would pass
        // presses on that rim to the button.
        image->raycastTarget = false;
        Painted::Paint(*image, PaletteRole::Focus);
        ring_ = ring;
    }
    if (ring->Parent() != &on->Object()) {
        ring->SetParent(&on->Object(), false);
    }
    // Last among the button's children, so the ring is drawn over the button's other content.
    ring->SetAsLastSibling();
    if (!ring->ActiveSelf()) {
        ring->SetActive(true);
    }
}

void DialogFocus::Update() {
    const std::vector<platform::UiControl*> controls = Controls();
    if (controls.empty()) {
        const auto* menu = Object().GetComponent<ModalMenu>();
        // The list is also empty while another menu covers this open one; then the focus and the
        // ring flag are kept for its return.
        if (menu == nullptr || !menu->IsOpen()) {
            focus_ = 0;  // the next opening starts on the first button again
            ringShown_ = false;
        }
        ShowRing(nullptr);
        return;
    }
    const int count = static_cast<int>(controls.size());
    focus_ = std::clamp(focus_, 0, count - 1);
    using platform::Input;
    using platform::Key;
    const bool forward = Input::KeyWentDown(Key::Tab) || Input::KeyWentDown(Key::Down) ||
                         Input::KeyWentDown(Key::Right);
    const bool back = Input::KeyWentDown(Key::BackTab) || Input::KeyWentDown(Key::Up) ||
                      Input::KeyWentDown(Key::Left);
    if (forward != back) {
        // Adding count - 1 steps back without going negative: with 3 controls, index 0 goes to (0
        // + 2) % 3 = 2. Forward and back keys in the same frame cancel out.
        focus_ = (focus_ + (forward ? 1 : count - 1)) % count;
        ringShown_ = true;
    }
    platform::UiControl* focused = controls[static_cast<size_t>(focus_)];
    if ((Input::KeyWentDown(Key::Enter) || Input::KeyWentDown(Key::Space)) && Uncovered(*focused)) {
        // The ring is hidden before the press because nothing of this object may be touched after
        // it. ringShown_ stays set, so the ring returns on the next Update if the dialog is still
        // open.
        ShowRing(nullptr);
        Press(*focused);  // may close the dialog or load a scene
        return;
    }
    ShowRing(focused);
}

void DialogFocus::OnDisable() {
    // ringShown_ and focus_ are left alone; only the ring object is hidden.
    ShowRing(nullptr);
}

}  // namespace sumcross
