/*
 * Compares the theme's version with the one last applied, and walks the scene only when they
 * differ.
 */
#include "ui/ThemeApplier.h"

#include "game/Theme.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "ui/Painted.h"

namespace sumcross {

void ThemeApplier::Start() {
    Refresh();
}

void ThemeApplier::Refresh() {
    const ThemeName theme = Theme::Current();
    // Hidden dialogs too, so they open in the new look.
    for (platform::SceneObject* o : Object().GetScene().AllObjects()) {
        if (auto* painted = o->GetComponent<Painted>()) {
            painted->Repaint(theme);
        }
    }
    // Recorded after the repaint, so Update stays idle until the version changes again.
    appliedVersion_ = Theme::Version();
}

void ThemeApplier::Update() {
    if (appliedVersion_ != Theme::Version()) {
        Refresh();
    }
}

}  // namespace sumcross
