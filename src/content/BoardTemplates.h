#pragma once
// The object templates of the board ("PlaceHolder", "MathObject", "Operations/Multiplication",
// "Operations/Division") and the physics layer table they rely on.
//
// Layers: tile bodies on TILE_LAYER (the pick-up ray's mask), a tile's "Link" box on
// TILE_LINK_LAYER and a cell's "Link" trigger on CELL_LINK_LAYER; the two link layers meet each
// other only, so a link contact is never confused with a body touching a cell.

namespace sumcross::content {

inline constexpr int TILE_LAYER = 10;
inline constexpr int TILE_LINK_LAYER = 11;
inline constexpr int CELL_LINK_LAYER = 12;

inline constexpr float TILE_SIZE = 1.5f;      // world units, tiles and cells alike
inline constexpr float LINK_BOX_SIZE = 0.8f;  // world units; a drop links within 0.8 of a cell
inline constexpr float CELL_Z = 1.0f;         // cells lie behind resting tiles (z = 0)
inline constexpr float TILE_DAMPING = 4.0f;   // 1/s: settles a linked tile without wobble

/// Registers the four templates and sets the layer table.
void RegisterBoardTemplates();

}  // namespace sumcross::content
