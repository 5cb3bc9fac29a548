#pragma once
// The level map scene "LevelsMap": one node per catalogue level laid out as a layered drawing of
// the level graph, the lines between them, the globes of symbols, the title, the play button
// and the "quit the game?" menu; and the template "Map/OrbitingSymbol" of one globe symbol.

#include <string_view>

#include "ui/MenuManager.h"

namespace sumcross::content {

inline constexpr const char* MAP_SCENE = MenuManager::MAP_SCENE;

/// Registers the scene "LevelsMap" and the template "Map/OrbitingSymbol".
void RegisterMapScene();

/// Scene content constants the map is built with (tests and the benchmark read them).
struct MapLook {
    static constexpr float CAMERA_SIZE = 5.0f;       // half the visible height, world units
    static constexpr float NODE_SCALE = 0.85f;       // local scale of a node's root
    static constexpr float ROW_SPACING = 1.4f;       // world units between rows
    static constexpr float TOP_BAR_POINTS = 110.0f;  // title bar height
    static constexpr float BOTTOM_BAR_POINTS = 120.0f;
    static constexpr float SYMBOL_SPEED = 40.0f;  // degrees per second of a globe's turn
    // Half the line of a globe's largest symbols (five cells), world units.
    static constexpr float SYMBOL_HALF_HEIGHT = 0.5f * 0.2f * 1.5f / 1.1f * NODE_SCALE;
    // How far a line keeps from a node's sphere centre (0.72 of the node across), world units.
    static constexpr float LINE_CLEARANCE = 0.36f * NODE_SCALE + 0.1f;
    // A node's id: its line height in node units, a 12-point font on a 360 x 640 screen.
    static constexpr float ID_SIZE = 0.26f;
    // The current level's name: its line height in node units, at least MIN_NAME_POINTS
    // points on screen (a 12-point font).
    static constexpr float NAME_SIZE = 0.15f;
    static constexpr float MIN_NAME_POINTS = 14.5f;  // the font's line is 1.17 em
    /// The width of the plate under a name, in the units of `lineHeight`: the bold font's
    /// widest lower-case run with a margin each side.
    static constexpr float NameWidth(std::string_view name, float lineHeight) {
        return (0.62f * static_cast<float>(name.size()) + 0.8f) * lineHeight;
    }
    // The title keeps to the span between the daily and statistics buttons at the bar's left
    // end and the theme switch at its right end (points from each end).
    static constexpr float TITLE_LEFT_POINTS = 168.0f;
    static constexpr float TITLE_RIGHT_POINTS = 112.0f;
};

}  // namespace sumcross::content
