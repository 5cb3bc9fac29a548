#pragma once
// The map's Play button names the level it starts ("Play +2"): the current level, or the level
// after it once it is completed. While the map replays a completion the caption waits for the
// next levels to unlock (1 s) before it names one of them.

#include "platform/core/Component.h"

namespace sumcross::content {

class PlayButtonCaption : public platform::Component {
public:
    /// After the map's unlock replay (1 s), the caption is read again.
    static constexpr float AFTER_UNLOCK_SECONDS = 1.05f;

    /// Writes "Play " + the id of the level Play starts into the button's label.
    void Refresh();
    /// Starts that level (it becomes the current level).
    static void PlayIt();

    void Start() override;
    void Update() override;

private:
    double startedAt_ = 0;
    bool refreshedAfterUnlock_ = false;
};

}  // namespace sumcross::content
