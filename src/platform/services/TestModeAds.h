#pragma once
// The built-in advertising provider: test mode, with no network.
//
// After Initialize it becomes ready for every placement about one second later (real time).
// Showing covers the screen with a clearly labelled test video: a countdown of five seconds of
// real time (the game's time scale does not touch it) and a close button, which skips before
// the end and finishes after it. The behaviour can be forced for tests and for players without
// a network: Ready (the normal test mode), Never (never ready), Fail (every show fails).

#include <memory>
#include <string>

#include "platform/services/AdService.h"

namespace platform {

class TestModeAds : public AdService {
public:
    enum class Mode { Ready, Never, Fail };

    static constexpr double READY_DELAY = 1.0;   // seconds after Initialize
    static constexpr float VIDEO_LENGTH = 5.0f;  // seconds of real time

    explicit TestModeAds(Mode mode = Mode::Ready) : mode_(mode) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(std::string_view placement) const override;
    std::shared_ptr<PlacementContent> GetPlacementContent(std::string_view placement) override;
    void Show(const std::shared_ptr<PlacementContent>& content, FinishCallback onFinish) override;

    Mode GetMode() const { return mode_; }
    bool IsInitialized() const { return initialized_; }
    /// Parses "ready", "never" or "fail"; false for anything else.
    static bool ParseMode(std::string_view text, Mode& mode);

private:
    Mode mode_;
    bool initialized_ = false;
    double initializedAt_ = 0;
    // Shared with the overlay, which may outlive a replaced provider.
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
};

}  // namespace platform
