#pragma once
// What the build knows about itself (filled in by cmake/BuildInfo.cmake).

#include <string_view>

namespace sumcross {

/// The project version, with the git description when built from a checkout:
/// "0.1.0" or "0.1.0 (git 0dcc908-dirty)".
std::string_view VersionText();
/// The reverse-DNS name desktops know the game by: the desktop entry's and the icon's name, the
/// AppStream id and the window class.
std::string_view AppId();

}  // namespace sumcross
