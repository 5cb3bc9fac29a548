#pragma once
// The object templates of the board ("PlaceHolder", "MathObject", "Operations/Multiplication",
// "Operations/Division") and the physics layer table they rely on (the layers in
// board/BoardLayers.h).

#include "board/BoardLayers.h"

namespace sumcross::content {

inline constexpr float TILE_SIZE = 1.5f;      // world units, tiles and cells alike
inline constexpr float LINK_BOX_SIZE = 0.8f;  // world units; a drop links within 0.8 of a cell
inline constexpr float CELL_Z = 1.0f;         // cells lie behind resting tiles (z = 0)
inline constexpr float TILE_DAMPING = 4.0f;   // 1/s: settles a linked tile without wobble

/// Registers the four templates and sets the layer table.
void RegisterBoardTemplates();

}  // namespace sumcross::content
