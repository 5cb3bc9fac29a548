#pragma once
// The physics layers of the board, shared by the templates that put objects on them (content)
// and the code that asks for them (dragging, linking).
//
// Tile bodies lie on TILE_LAYER (the pick-up ray's mask), a tile's "Link" box on
// TILE_LINK_LAYER and a cell's "Link" trigger on CELL_LINK_LAYER; the two link layers meet each
// other only, so a link contact is never confused with a body touching a cell.

namespace sumcross {

inline constexpr int TILE_LAYER = 10;
inline constexpr int TILE_LINK_LAYER = 11;
inline constexpr int CELL_LINK_LAYER = 12;

/// The layer mask of the tiles' body colliders.
inline constexpr unsigned TILE_LAYER_MASK = 1u << TILE_LAYER;

}  // namespace sumcross
