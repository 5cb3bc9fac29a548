#pragma once
// Puts a scene in the current theme and keeps it there. It remembers the colour each widget,
// text and background of the scene was built with (the light look) and, in the dark theme,
// gives each the dark variant that `darkOf` names for it (none keeps it as built). Only the
// red, green and blue change: alpha stays with whoever animates it. Objects that appear later
// (a dialog's parts, a test video) are taken in when the scene has created objects since; a part
// that other code recolours (a dialog arranging its buttons) takes that colour as its light
// look and gets its dark variant in the next frame; a theme change applies at once. Sits on the
// main camera, whose background gradient it also themes (adding the default gradient when the scene
// has none).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
class SpriteRenderer;
}  // namespace platform

namespace sumcross {

/// What is coloured, as `darkOf` sees it.
struct ThemePart {
    enum class Kind { Image, Label, Text, GradientTop, GradientBottom, LineStart, LineEnd };
    Kind kind = Kind::Image;
    std::string sprite;  ///< Image: its sprite name
    platform::Color light;
    /// Text: drawn over a sprite of its own object or its parent (a tile, a node), not over
    /// the background.
    bool overSprite = false;
};

class ThemeApplier : public platform::Component {
public:
    using DarkVariant = std::optional<platform::Color> (*)(const ThemePart& part);
    DarkVariant darkOf = nullptr;

    void Awake() override;
    void Update() override;

    /// Takes in new objects and applies the current theme now.
    void Refresh();

    /// The sprite a text of `o` is drawn over: its own, its parent's or a sibling's (a tile's
    /// character, a map node's label), or null when it lies over the background.
    static const platform::SpriteRenderer* SpriteUnder(const platform::SceneObject& o);

private:
    struct Entry {
        platform::Ref<platform::Component> target;
        ThemePart part;
        platform::Color written;  ///< what was last written, to see others' changes
        bool applied = false;
    };
    void TakeIn();
    /// Applies the theme to new and recoloured parts, or to all of them.
    void Follow(bool all);
    void Apply(Entry& entry, bool dark) const;
    static platform::Color* ColourOf(const Entry& entry);

    std::vector<Entry> entries_;
    std::uint64_t objectsSeen_ = 0;  ///< the scene's ObjectsCreated() at the last TakeIn
    int appliedVersion_ = -1;
};

}  // namespace sumcross
