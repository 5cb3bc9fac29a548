#pragma once
// The puzzle scene's HUD: the level label "levelValue", the progress bar "levelProgressSlider"
// and the hint button "HintButton" (found by name among active objects; a missing one is
// skipped).

#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace platform {
class UiSlider;
}

namespace sumcross {

struct ModeBoard;

class UiUtils {
public:
    /// Seconds the progress bar takes to move to a new win count.
    static constexpr float PROGRESS_DURATION = 0.5f;

    /// The label shows the current level's id, unchanged.
    static void UpdateLevelLabel();
    /// Bar maximum = the level's wins required, value = its stored wins, without animation.
    static void SetLevelProgress();
    /// Animates the bar to the stored wins (a frame task on the slider).
    static void UpdateLevelProgress();
    /// Moves the slider's value linearly to `newValue` over PROGRESS_DURATION of game time; the
    /// last value written may stop short by one frame's share.
    static platform::Task ChangeLevelProgressValue(platform::Ref<platform::UiSlider> slider,
                                                   float newValue);
    /// For a mode board, in place of the level's label and bar: the label says "Daily" or
    /// "Endless", the bar is hidden and MODE_CAPTION shows the board's date or tier.
    static void ShowMode(const ModeBoard& board);
    static void EnableHint();
    static void DisableHint();

    static constexpr const char* LEVEL_LABEL = "levelValue";
    static constexpr const char* LEVEL_PROGRESS = "levelProgressSlider";
    static constexpr const char* HINT_BUTTON = "HintButton";
    static constexpr const char* MODE_CAPTION = "ModeCaption";
    /// Type size of the level label when it names a mode (points): the words are longer than
    /// a level id.
    static constexpr float MODE_LABEL_SIZE = 28;
    /// Type size of MODE_CAPTION (points): the date and the tier on two lines fit the span
    /// between the label and pause on the narrowest layout.
    static constexpr float MODE_CAPTION_SIZE = 22;
};

}  // namespace sumcross
