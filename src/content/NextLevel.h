#pragma once
// Which level the player goes on to: after a level, the first of its next levels that is open
// and not yet completed (else the first open one); on the map, the current level, or what
// follows it once it is completed. Read from the stored progress; nothing is stored here.

namespace sumcross {
class LevelDef;
}

namespace sumcross::content {

/// The level to offer after `level`, or null when none of its next levels is open.
const LevelDef* NextOpenLevel(const LevelDef& level);
/// The level the map's Play button starts: the stored current level, or its NextOpenLevel once
/// the current level is completed; null without any level.
const LevelDef* LevelToPlay();

}  // namespace sumcross::content
