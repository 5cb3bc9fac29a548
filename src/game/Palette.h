#pragma once
// Every colour of the game by role, one table per look. Content names a role and never a
// colour; the dark look switches tables (ThemeApplier repaints what is painted by role when the
// theme changes). The specified tile tints and the map's line colour alias entries of the light
// table and keep their values in both looks.
//
// Contrast, WCAG: every text role is at least 4.5:1 against the role it is drawn on, every
// icon role at least 3:1 against its button's face, in both tables (tests/ui/ThemeTest.cpp
// measures them on screen).

#include <cstdint>

#include "game/Theme.h"
#include "platform/core/Color.h"

namespace sumcross {

enum class PaletteRole : std::uint8_t {
    // Backgrounds
    SkyTop,        ///< the puzzle's gradient, top
    SkyBottom,     ///< ... and bottom
    MapSkyTop,     ///< the map's softer gradient, top
    MapSkyBottom,  ///< ... and bottom
    Bar,           ///< the map's opaque top and bottom bars
    Card,          ///< a dialog's card
    Dim,           ///< the layer under a dialog
    LightDim,      ///< the win card's lighter dim, so the green board stays in view
    Clear,         ///< an area that takes presses but shows nothing
    Toast,         ///< the map's message pill
    // Buttons
    Primary,       ///< a filled button's face, the HUD buttons' faces
    OnPrimary,     ///< caption and icons on Primary
    Secondary,     ///< an outlined button on a card: outline, caption and icon
    MapPrimary,    ///< the map's Play button (warm like an open node)
    OnMapPrimary,  ///< its caption
    BarInk,        ///< outline and icon of a button on a map bar
    // Text
    Text,       ///< text on a card
    HudText,    ///< the level label over the puzzle's sky
    BarText,    ///< the map's title
    ToastText,  ///< text on the toast
    TileInk,    ///< a tile's character, a node's id (over the warm tints)
    // The board
    Tile,       ///< a loose or placed tile (the specified default tint)
    Correct,    ///< a tile of a true equation (the specified correct tint)
    Wrong,      ///< the outline of a false equation on a full board
    Badge,      ///< the tick badge of a true equation's tile
    Selection,  ///< the ring of a tile selected by a tap
    Cursor,     ///< the keyboard's cell cursor
    Focus,      ///< the keyboard focus ring on a dialog's button
    Finger,     ///< the first-drag hint's finger
    Spark,      ///< the win's sparks
    Progress,   ///< the level progress bar's fill
    Bulb,       ///< the hint button's bulb
    // The map
    NodeOpen,       ///< an open level's sphere
    NodeLocked,     ///< a locked level's sphere
    NodeCompleted,  ///< a completed level's sphere
    Padlock,        ///< a locked node's padlock
    NodeTick,       ///< a completed node's tick
    Line,           ///< a line to a next level (black in the light look)
    GlobeNear,      ///< a globe's symbol in front of its node
    GlobeFar,       ///< ... and right behind it, faded towards the map's sky
    NamePlate,      ///< the plate under the current level's name
    NameText,       ///< the name on it
};

class Palette {
public:
    /// The light look's colour of a role.
    static constexpr platform::Color Light(PaletteRole role);
    /// The dark look's colour of a role.
    static constexpr platform::Color Dark(PaletteRole role);
    static constexpr platform::Color Of(PaletteRole role, ThemeName theme) {
        return theme == ThemeName::Dark ? Dark(role) : Light(role);
    }
    /// The colour of a role in the current look (the choice is read only for a role whose
    /// colour depends on it).
    static platform::Color Current(PaletteRole role) {
        return Light(role) == Dark(role) ? Light(role) : Of(role, Theme::Current());
    }
};

namespace palette_detail {
using C = platform::Color;
constexpr C WHITE{1, 1, 1, 1};
constexpr C BLACK{0, 0, 0, 1};
constexpr C ORANGE{0.80f, 0.49f, 0.16f, 1};
constexpr C INK{0.13f, 0.09f, 0.06f, 1};
constexpr C MAP_SKY_BOTTOM{0.58f, 0.80f, 0.76f, 1};
constexpr C DARK_MAP_SKY_BOTTOM{0.17f, 0.16f, 0.23f, 1};
constexpr C LIGHT_TEXT{0.92f, 0.94f, 0.96f, 1};
constexpr C DARK_CARD{0.17f, 0.19f, 0.24f, 1};
// Dark enough for white captions (6.2:1) and for the bulb on a HUD button (3.3:1).
constexpr C TEAL{0.07f, 0.42f, 0.47f, 1};
constexpr C DARK_TEAL{0.09f, 0.40f, 0.45f, 1};
constexpr C LIGHT_TEAL{0.55f, 0.85f, 0.88f, 1};
// How far a globe's far symbols fade towards the sky behind the node.
constexpr float GLOBE_FADE = 0.7f;
}  // namespace palette_detail

constexpr platform::Color Palette::Light(PaletteRole role) {
    using namespace palette_detail;
    switch (role) {
        case PaletteRole::SkyTop:
            return {0.05f, 0.28f, 0.38f, 1};
        case PaletteRole::SkyBottom:
            return {0.25f, 0.60f, 0.62f, 1};
        case PaletteRole::MapSkyTop:
            return {0.66f, 0.84f, 0.78f, 1};
        case PaletteRole::MapSkyBottom:
            return MAP_SKY_BOTTOM;
        case PaletteRole::Bar:
            return {0.16f, 0.40f, 0.46f, 1};
        case PaletteRole::Card:
            return WHITE;
        case PaletteRole::Dim:
            return {0, 0, 0, 0.5f};
        case PaletteRole::LightDim:
            return {0, 0, 0, 0.15f};
        case PaletteRole::Clear:
            return {1, 1, 1, 0};
        case PaletteRole::Toast:
            return {0.12f, 0.16f, 0.2f, 0.9f};
        case PaletteRole::Primary:
            return TEAL;
        case PaletteRole::OnPrimary:
            return WHITE;
        case PaletteRole::Secondary:
            return TEAL;
        case PaletteRole::MapPrimary:
            return ORANGE;
        case PaletteRole::OnMapPrimary:
            return INK;
        case PaletteRole::BarInk:
            return WHITE;
        case PaletteRole::Text:
            return {0.15f, 0.2f, 0.25f, 1};
        case PaletteRole::HudText:
            return WHITE;
        case PaletteRole::BarText:
            return WHITE;
        case PaletteRole::ToastText:
            return WHITE;
        case PaletteRole::TileInk:
            return {0.16f, 0.1f, 0.06f, 1};
        case PaletteRole::Tile:
            return ORANGE;
        case PaletteRole::Correct:
            return {0, 1, 0, 1};
        case PaletteRole::Wrong:
            return {0.86f, 0.12f, 0.1f, 1};
        case PaletteRole::Badge:
            return {0.06f, 0.2f, 0.08f, 1};
        case PaletteRole::Selection:
            return {1.0f, 0.86f, 0.3f, 1};
        case PaletteRole::Cursor:
            return WHITE;
        case PaletteRole::Focus:
            return {0.75f, 0.35f, 0.0f, 1};  // 4.5:1 on a white card
        case PaletteRole::Finger:
            return WHITE;
        case PaletteRole::Spark:
            return {1.0f, 0.84f, 0.25f, 1};
        case PaletteRole::Progress:
            return {1.0f, 0.8f, 0.25f, 1};
        case PaletteRole::Bulb:
            return {0.95f, 0.7f, 0.1f, 1};
        case PaletteRole::NodeOpen:
            return ORANGE;
        case PaletteRole::NodeLocked:
            // Light enough under a node's dark id (5.3:1), dark enough under a white padlock
            // (3.3:1).
            return {0.55f, 0.55f, 0.57f, 1};
        case PaletteRole::NodeCompleted:
            return {1.0f, 0.80f, 0.22f, 1};
        case PaletteRole::Padlock:  // over the grey sphere and the map's light sky
            return INK;
        case PaletteRole::NodeTick:
            return {0.18f, 0.55f, 0.2f, 1};
        case PaletteRole::Line:
            return BLACK;
        case PaletteRole::GlobeNear:
            return INK;
        case PaletteRole::GlobeFar:
            return C::Lerp(INK, MAP_SKY_BOTTOM, GLOBE_FADE);
        case PaletteRole::NamePlate:
            return WHITE;
        case PaletteRole::NameText:
            return INK;
    }
    return WHITE;
}

constexpr platform::Color Palette::Dark(PaletteRole role) {
    using namespace palette_detail;
    switch (role) {
        case PaletteRole::SkyTop:
            return {0.06f, 0.08f, 0.12f, 1};
        case PaletteRole::SkyBottom:
            return {0.13f, 0.16f, 0.22f, 1};
        case PaletteRole::MapSkyTop:
            return {0.1f, 0.1f, 0.15f, 1};
        case PaletteRole::MapSkyBottom:
            return DARK_MAP_SKY_BOTTOM;
        case PaletteRole::Bar:
            return {0.11f, 0.14f, 0.19f, 1};
        case PaletteRole::Card:
            return DARK_CARD;
        case PaletteRole::Primary:
            return DARK_TEAL;
        case PaletteRole::OnPrimary:
            return WHITE;
        case PaletteRole::Secondary:
            return LIGHT_TEAL;
        case PaletteRole::MapPrimary:
            return {0.62f, 0.33f, 0.08f, 1};
        case PaletteRole::OnMapPrimary:
            return WHITE;
        case PaletteRole::BarInk:
            return {0.72f, 0.8f, 0.86f, 1};
        case PaletteRole::Text:
            return LIGHT_TEXT;
        case PaletteRole::Line:
            return {0.6f, 0.65f, 0.74f, 1};
        case PaletteRole::GlobeNear:
            return LIGHT_TEXT;
        case PaletteRole::GlobeFar:
            return C::Lerp(LIGHT_TEXT, DARK_MAP_SKY_BOTTOM, GLOBE_FADE);
        case PaletteRole::NamePlate:
            return DARK_CARD;
        case PaletteRole::NameText:
            return LIGHT_TEXT;
        case PaletteRole::Focus:
            return {1.0f, 0.75f, 0.1f, 1};
        case PaletteRole::Padlock:  // over the grey sphere and the dark sky
            return WHITE;
        // Tiles, nodes and their marks keep their warm tints; the rest reads on both skies.
        default:
            return Light(role);
    }
}

}  // namespace sumcross
