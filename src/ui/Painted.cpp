/*
 * Remembers a palette role for each part of an object and writes the matching colour into the
 * component that draws it. Painting stores the role and then writes colour and alpha; repainting
 * walks the stored roles and writes only red, green and blue. Both go through Write, the one place
 * that maps a part to a component's colour field.
 */
#include "ui/Painted.h"

#include "platform/core/SceneObject.h"
#include "platform/render/BackgroundGradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSlider.h"

namespace sumcross {

namespace {

// Without withAlpha the target's own alpha survives: an image faded to 0.3 takes the new colour
// and stays at 0.3.
void Set(platform::Color& target, platform::Color colour, bool withAlpha) {
    target = withAlpha ? colour : colour.WithAlpha(target.a);
}

}  // namespace

// A part whose component is absent is skipped without an error. Its role stays stored, so a
// component added later gets its colour at the next Repaint, though not the role's alpha.
void Painted::Write(Part part, PaletteRole role, ThemeName theme, bool withAlpha) {
    const platform::Color colour = Palette::Of(role, theme);
    platform::SceneObject& o = Object();
    switch (part) {
        case Part::Image:
            if (auto* c = o.GetComponent<platform::UiImage>()) {
                Set(c->color, colour, withAlpha);
            }
            break;
        case Part::Label:
            if (auto* c = o.GetComponent<platform::UiLabel>()) {
                Set(c->color, colour, withAlpha);
            }
            break;
        case Part::Text:
            if (auto* c = o.GetComponent<platform::TextMesh>()) {
                Set(c->color, colour, withAlpha);
            }
            break;
        case Part::Sprite:
            if (auto* c = o.GetComponent<platform::SpriteRenderer>()) {
                Set(c->color, colour, withAlpha);
            }
            break;
        case Part::Line:
            if (auto* c = o.GetComponent<platform::LineRenderer>()) {
                // Each end keeps its own alpha on a repaint, so a line that fades along its length
                // still does.
                Set(c->startColor, colour, withAlpha);
                Set(c->endColor, colour, withAlpha);
            }
            break;
        case Part::SkyTop:
            if (auto* c = o.GetComponent<platform::BackgroundGradient>()) {
                Set(c->top, colour, withAlpha);
            }
            break;
        case Part::SkyBottom:
            if (auto* c = o.GetComponent<platform::BackgroundGradient>()) {
                Set(c->bottom, colour, withAlpha);
            }
            break;
        case Part::SliderFill:
            if (auto* c = o.GetComponent<platform::UiSlider>()) {
                Set(c->fillColor, colour, withAlpha);
            }
            break;
        // Count only sizes the role array and has no colour to write.
        case Part::Count:
            break;
    }
}

// Painting the same part again replaces its role, while roles of other parts stay, since one
// Painted serves the whole object.
void Painted::Paint(platform::SceneObject& object, Part part, PaletteRole role) {
    auto* painted = object.GetComponent<Painted>();
    if (painted == nullptr) {
        painted = object.AddComponent<Painted>();
    }
    // The enum value is the array index, so Line, the fifth part, uses slot 4. Part::Count would
    // be out of range.
    painted->roles_[static_cast<size_t>(part)] = role;
    // A role with equal light and dark colours is written without asking for the current theme, as
    // either look gives the same result.
    painted->Write(
        part, role,
        Palette::Light(role) == Palette::Dark(role) ? ThemeName::Light : Theme::Current(), true);
}

void Painted::Paint(platform::UiImage& image, PaletteRole role) {
    Paint(image.Object(), Part::Image, role);
}
void Painted::Paint(platform::UiLabel& label, PaletteRole role) {
    Paint(label.Object(), Part::Label, role);
}
void Painted::Paint(platform::TextMesh& text, PaletteRole role) {
    Paint(text.Object(), Part::Text, role);
}
void Painted::Paint(platform::SpriteRenderer& sprite, PaletteRole role) {
    Paint(sprite.Object(), Part::Sprite, role);
}
void Painted::Paint(platform::LineRenderer& line, PaletteRole role) {
    Paint(line.Object(), Part::Line, role);
}
void Painted::Paint(platform::BackgroundGradient& sky, PaletteRole top, PaletteRole bottom) {
    // Two slots of one component, so each end of the gradient can follow a different role.
    Paint(sky.Object(), Part::SkyTop, top);
    Paint(sky.Object(), Part::SkyBottom, bottom);
}

void Painted::Repaint(ThemeName theme) {
    for (size_t i = 0; i < roles_.size(); ++i) {
        // Parts never painted have no role and keep the colour they were given elsewhere.
        if (roles_[i]) {
            Write(static_cast<Part>(i), *roles_[i], theme, false);
        }
    }
}

}  // namespace sumcross
