#pragma once
// The full-screen test video of the test-mode ad provider: a countdown and a close button.
//
// Lives in the scene that showed it and runs on real time. Reports once: Finished when closed
// after the countdown, Skipped when closed before, Failed for a show that cannot play.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/services/AdService.h"

namespace platform {

class UiLabel;

class TestVideoOverlay : public Component {
public:
    /// Builds the overlay on top of everything in the active scene.
    static TestVideoOverlay* Create(float length, AdService::FinishCallback onFinish,
                                    std::function<void()> onClosed);
    /// Reports Failed in the next frame (a video that would not play) and removes itself.
    static void ReportFailureNextFrame(AdService::FinishCallback onFinish,
                                       std::function<void()> onClosed);

    float Remaining() const { return remaining_; }
    /// What the close button does.
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void Report(ShowResult result);

    float remaining_ = 0;
    // The frame in which it was shown: the time of that frame passed before the video.
    std::uint64_t shownFrame_ = 0;
    bool failOnFirstUpdate_ = false;
    bool reported_ = false;
    AdService::FinishCallback onFinish_;
    std::function<void()> onClosed_;
    UiLabel* countdown_ = nullptr;
};

}  // namespace platform
