#pragma once
// The map's ways into the daily board, endless play and the statistics: "DailyButton" and
// "StatsButton" at the left of the top bar, "EndlessButton" at the right of the bottom bar
// once the first crossword ("+#") is completed, and the contents of the endless dialog (one
// button per tier) and of the statistics dialog. A press does nothing while a dialog is open.

namespace platform {
class Scene;
class SceneObject;
}  // namespace platform

namespace sumcross {
class ModalMenu;
}

namespace sumcross::content {

/// Side of a top-bar button, and its inset from the bar's left edge (points).
inline constexpr float MODE_BUTTON_SIZE = 64;
inline constexpr float MODE_BUTTON_INSET = 16;
/// The level whose completion offers endless play.
inline constexpr const char* ENDLESS_OPENED_BY = "+#";

/// Daily and statistics buttons on `topBar` (the daily one with the streak as it stands
/// today); the statistics button shows `stats`.
void BuildDailyAndStatsButtons(platform::Scene& scene, platform::SceneObject* topBar,
                               ModalMenu* stats);
/// The endless button on `bottomBar` (inactive until ENDLESS_OPENED_BY is completed); it
/// shows `endless`.
void BuildEndlessButton(platform::Scene& scene, platform::SceneObject* bottomBar,
                        ModalMenu* endless);
/// The four tier buttons ("EndlessEasyButton" ... "EndlessExpertButton") and a close button on
/// the endless dialog's card.
void BuildEndlessChoices(platform::Scene& scene, platform::SceneObject* card, ModalMenu* endless);
/// The statistics card's parts and its close button.
void BuildStatsContent(platform::Scene& scene, platform::SceneObject* card, ModalMenu* stats);

}  // namespace sumcross::content
