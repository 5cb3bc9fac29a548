#pragma once
// The puzzle's part of a scene dump (platform/SceneDump.h): "gameState" ("Paused", "Playing",
// "Win", or null in a scene without a GameEngine), "modalOpen", and the board:
//
//   "tiles":[{"symbol":"7","screenRect":[x,y,w,h],"linkedCell":[col,row] or null}...]
//   "cells":[{"cell":[col,row],"screenRect":[x,y,w,h],"linkedSymbol":"7" or null}...]
//
// Tiles in the scene's order; cells in the board's order (equation by equation, a crossing cell
// once, where it first appears). A cell's grid position comes from the current level's equation
// placements; a tile's screenRect is where its sprite is drawn.

#include <nlohmann/json_fwd.hpp>

namespace sumcross {

void AddBoardToSceneDump(nlohmann::ordered_json& dump);

}  // namespace sumcross
