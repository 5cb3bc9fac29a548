#pragma once
// Which palette role colours each coloured part of its object. Paint writes the role's colour
// in the current look at once; ThemeApplier calls Repaint when the look changes. Only red,
// green and blue follow the look: alpha stays with whoever animates it.

#include <array>
#include <optional>

#include "game/Palette.h"
#include "platform/core/Component.h"

namespace platform {
class SceneObject;
class UiImage;
class UiLabel;
class TextMesh;
class SpriteRenderer;
class LineRenderer;
class BackgroundGradient;
class UiSlider;
}  // namespace platform

namespace sumcross {

class Painted : public platform::Component {
public:
    /// The coloured parts an object can have, one component of each kind.
    enum class Part { Image, Label, Text, Sprite, Line, SkyTop, SkyBottom, SliderFill, Count };

    /// Gives `part` of `object` the colour of `role` (alpha too) and keeps the role. Adds the
    /// component on first use.
    static void Paint(platform::SceneObject& object, Part part, PaletteRole role);
    static void Paint(platform::UiImage& image, PaletteRole role);
    static void Paint(platform::UiLabel& label, PaletteRole role);
    static void Paint(platform::TextMesh& text, PaletteRole role);
    static void Paint(platform::SpriteRenderer& sprite, PaletteRole role);
    /// Both ends of the line.
    static void Paint(platform::LineRenderer& line, PaletteRole role);
    static void Paint(platform::BackgroundGradient& sky, PaletteRole top, PaletteRole bottom);

    /// The role of a part, if painted.
    std::optional<PaletteRole> RoleOf(Part part) const { return roles_[static_cast<size_t>(part)]; }
    /// Writes every part's colour in `theme`, keeping each alpha.
    void Repaint(ThemeName theme);

private:
    void Write(Part part, PaletteRole role, ThemeName theme, bool withAlpha);
    std::array<std::optional<PaletteRole>, static_cast<size_t>(Part::Count)> roles_{};
};

}  // namespace sumcross
