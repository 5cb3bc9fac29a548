#pragma once
// What the web page may ask the running game about its screen, as one JSON object: the active
// scene, the game state, the tiles and cells of the board, and the centres of named widgets,
// all in CSS pixels of the page (x right, y down from the top-left corner), so that a browser
// test can touch exactly where a player would.
//
//   {"scene":"EmptySimple","state":"Playing","width":540,"height":960,
//    "tiles":[{"symbol":"8","x":120.5,"y":600,"linked":false,"reachable":true}, ...],
//    "cells":[{"x":200,"y":300,"filled":false}, ...],
//    "widgets":{"PlayButton":{"x":270,"y":900}}}
//
// A tile is "reachable" when a press at its centre lands on it (no widget and no other tile
// above it). "state" is absent outside the puzzle scene; an unknown widget is left out.

#include <string>
#include <string_view>
#include <vector>

namespace sumcross::web {

/// The report for the active scene; `widgets` names the widgets whose centres it gives.
std::string DescribeScreen(const std::vector<std::string_view>& widgets);

}  // namespace sumcross::web
