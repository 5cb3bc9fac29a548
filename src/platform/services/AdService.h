#pragma once
// The rewarded-video advertising service, behind one interface so that a phone build can put a
// real provider behind it without touching the game.
//
// Use: Initialize once; before showing, ask IsReady(placement), take GetPlacementContent and
// Show it with a finish callback. The callback runs exactly once, on the main thread, inside a
// later frame's update, with the result: Finished (watched to the end), Skipped or Failed. It is
// not called if the scene that showed the video is unloaded first.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class ShowResult { Finished, Skipped, Failed };

/// What a placement offers to show; only showable content plays.
class PlacementContent {
public:
    virtual ~PlacementContent() = default;
    virtual std::string_view Placement() const = 0;
    /// True for content that can be shown as an advertisement.
    virtual bool IsShowAdPlacementContent() const = 0;
};

class AdService {
public:
    using FinishCallback = std::function<void(ShowResult)>;

    virtual ~AdService() = default;
    /// `gameId` identifies the game at the service; it is a credential and is never logged.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    /// The placement's content, or null when the service has none.
    virtual std::shared_ptr<PlacementContent> GetPlacementContent(std::string_view placement) = 0;
    virtual void Show(const std::shared_ptr<PlacementContent>& content,
                      FinishCallback onFinish) = 0;
};

/// The process-wide service the game talks to.
class Ads {
public:
    /// Replaces the service (the app installs one at start-up; tests install their own).
    static void SetService(std::unique_ptr<AdService> service);
    /// The installed service; a test-mode service that is always ready when none was set.
    static AdService& Service();
};

}  // namespace platform
