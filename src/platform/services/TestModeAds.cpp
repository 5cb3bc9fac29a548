/*
 * Acts as an ad provider by timing its readiness and playing a local overlay. Initialize notes the
 * real time, IsReady measures the delay from it, and Show raises a shared flag and gives the
 * overlay a closure that lowers it. While the flag is up, IsReady answers false and Show starts no
 * second video.
 */
#include "platform/services/TestModeAds.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/TestVideoOverlay.h"

namespace platform {

namespace {
class TestVideoContent : public PlacementContent {
public:
    explicit TestVideoContent(std::string placement) : placement_(std::move(placement)) {}
    std::string_view Placement() const override { return placement_; }
    bool IsShowAdPlacementContent() const override { return true; }

private:
    std::string placement_;
};
}  // namespace

bool TestModeAds::ParseMode(std::string_view text, Mode& mode) {
    if (text == "ready") {
        mode = Mode::Ready;
    } else if (text == "never") {
        mode = Mode::Never;
    } else if (text == "fail") {
        mode = Mode::Fail;
    } else {
        // The caller's mode is left unchanged for unknown text.
        return false;
    }
    return true;
}

void TestModeAds::Initialize(const std::string& gameId, bool testMode) {
    // The identifier is a credential: it is checked, never logged.
    if (gameId.empty()) {
        LogWarning("Ads: initialised without a game identifier");
    }
    if (!testMode) {
        LogInfo("Ads: the built-in provider always runs in test mode");
    }
    initialized_ = true;
    // A repeated call restarts the delay: initialised at 10.0, the service is ready from 11.0.
    initializedAt_ = Time::UnscaledTime();
}

bool TestModeAds::IsReady(std::string_view) const {
    return initialized_ && !*showing_ && mode_ != Mode::Never &&
           Time::UnscaledTime() - initializedAt_ >= READY_DELAY;
}

std::shared_ptr<PlacementContent> TestModeAds::GetPlacementContent(std::string_view placement) {
    // The delay is not checked here, so content can be had before IsReady turns true.
    if (!initialized_ || mode_ == Mode::Never) {
        return nullptr;
    }
    return std::make_shared<TestVideoContent>(std::string(placement));
}

void TestModeAds::Show(const std::shared_ptr<PlacementContent>& content, FinishCallback onFinish) {
    if (!content || !content->IsShowAdPlacementContent() || *showing_) {
        return;
    }
    *showing_ = true;
    // The closure holds the flag weakly: once the provider is gone, lock() yields null and nothing
    // is written.
    auto closed = [flag = std::weak_ptr<bool>(showing_)] {
        if (auto showing = flag.lock()) {
            *showing = false;
        }
    };
    // Fail differs from Ready only here, so callers pass the same readiness and content steps
    // before they get the failure.
    if (mode_ == Mode::Fail) {
        TestVideoOverlay::ReportFailureNextFrame(std::move(onFinish), closed);
        return;
    }
    TestVideoOverlay::Create(VIDEO_LENGTH, std::move(onFinish), closed);
}

}  // namespace platform
