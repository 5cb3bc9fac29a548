#include "platform/services/TestVideoOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"

namespace platform {

namespace {

SceneObject* Widget(Scene& scene, const char* name, SceneObject* parent) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->AddComponent<UiElement>();
    return o;
}

// Sizes in points; the countdown's end text is longer than its digits, so it is smaller.
constexpr float COUNTDOWN_SIZE = 56;
constexpr float DONE_SIZE = 26;  // fits a 320-point screen

UiLabel* Label(Scene& scene, const char* name, SceneObject* parent, std::string text, float anchorY,
               float fontSize, Color color) {
    SceneObject* o = Widget(scene, name, parent);
    // As wide as the screen less a margin, so no text runs off either edge.
    auto* element = o->GetComponent<UiElement>();
    // The anchors span the full width at one height, and the negative width below is the margin: a
    // 320-point screen leaves 272 points for text.
    element->anchorMin = {0, anchorY};
    element->anchorMax = {1, anchorY};
    element->size = {-48, fontSize * 1.4f};
    auto* label = o->AddComponent<UiLabel>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

}  // namespace

TestVideoOverlay* TestVideoOverlay::Create(float length, AdService::FinishCallback onFinish,
                                           std::function<void()> onClosed) {
    Scene& scene = SceneManager::ActiveScene();
    scene.BeginBuild();
    SceneObject* root = Widget(scene, "TestVideoOverlay", nullptr);
    root->GetComponent<UiElement>()->Stretch();
    auto* dim = root->AddComponent<UiImage>();
    // Opaque: a video covers whatever dialog asked for it.
    dim->color = {0.05f, 0.05f, 0.08f, 1};
    auto* overlay = root->AddComponent<TestVideoOverlay>();
    overlay->remaining_ = length;
    // Lets Update recognise the frame of the show and leave its elapsed time out of the countdown.
    overlay->shownFrame_ = Time::FrameCount();
    overlay->onFinish_ = std::move(onFinish);
    overlay->onClosed_ = std::move(onClosed);

    const Color light{0.95f, 0.95f, 0.95f, 1};
    Label(scene, "Title", root, "TEST VIDEO", 0.62f, 40, light);
    Label(scene, "Note", root, "Test mode: no real advertisement", 0.56f, 16,
          {0.8f, 0.8f, 0.8f, 1});
    overlay->countdown_ = Label(scene, "Countdown", root, "", 0.46f, COUNTDOWN_SIZE, light);

    SceneObject* close = Widget(scene, "CloseButton", root);
    close->GetComponent<UiElement>()->Place({1, 1}, {-24, -24}, {60, 60});
    close->GetComponent<UiElement>()->pivot = {1, 1};
    auto* face = close->AddComponent<UiImage>();
    face->sprite = "close";
    face->color = light;
    // The handler keeps a Ref, not a raw pointer, and ignores the click when Get() returns null.
    Ref<TestVideoOverlay> self = overlay;
    close->AddComponent<UiButton>()->AddClickHandler([self] {
        if (TestVideoOverlay* o = self.Get()) {
            o->Close();
        }
    });
    scene.EndBuild();
    // shownFrame_ is the current frame, so this call takes no time off: a length of 5 shows "5".
    overlay->Update();  // the countdown text is right from the first frame
    return overlay;
}

void TestVideoOverlay::ReportFailureNextFrame(AdService::FinishCallback onFinish,
                                              std::function<void()> onClosed) {
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* holder = scene.CreateObject("TestVideoFailure");
    auto* overlay = holder->AddComponent<TestVideoOverlay>();
    // Set together with the frame number, this makes Update wait for a later frame, so the finish
    // callback does not run inside the provider's Show.
    overlay->failOnFirstUpdate_ = true;
    overlay->shownFrame_ = Time::FrameCount();
    overlay->onFinish_ = std::move(onFinish);
    overlay->onClosed_ = std::move(onClosed);
}

void TestVideoOverlay::Update() {
    const bool shownThisFrame = Time::FrameCount() == shownFrame_;
    if (failOnFirstUpdate_) {
        if (!shownThisFrame) {
            Report(ShowResult::Failed);
        }
        return;
    }
    if (!shownThisFrame) {
        // Clamped at zero, so a long frame cannot make it negative: 0.2 left minus a frame of 0.5
        // gives 0.
        remaining_ = std::max(0.0f, remaining_ - Time::UnscaledDeltaTime());
    }
    if (countdown_ != nullptr) {
        const bool done = remaining_ <= 0;
        // Rounded up, so 4.2 seconds show "5" and 0.3 show "1"; the digit 0 does not appear,
        // because the end text takes over at zero.
        countdown_->text = done ? std::string("Done: close to collect")
                                : std::to_string(static_cast<int>(std::ceil(remaining_)));
        countdown_->fontSize = done ? DONE_SIZE : COUNTDOWN_SIZE;
        // With 4.2 seconds left the next change is due in 4.2 - (5 - 1) = 0.2 seconds; with
        // exactly 4 left, in a full second.
        if (!done) {
            // The next digit is due then, though nothing else on screen moves.
            Time::WakeWithin(remaining_ - (std::ceil(remaining_) - 1));
        }
    }
}

void TestVideoOverlay::Close() {
    // Update clamps to exactly zero, so a finished countdown fails this test and counts as
    // watched.
    Report(remaining_ > 0 ? ShowResult::Skipped : ShowResult::Finished);
}

void TestVideoOverlay::Report(ShowResult result) {
    if (reported_) {
        return;
    }
    // Set before any callback or Destroy runs, so that a nested Report or the OnDestroy that
    // follows does nothing more.
    reported_ = true;
    // The provider is told before the finish callback, which may then ask for another video and
    // find the showing flag lowered.
    if (onClosed_) {
        onClosed_();
    }
    // Moved to a local because Destroy may end this component; no member is touched after it.
    AdService::FinishCallback callback = std::move(onFinish_);
    Object().GetScene().Destroy(&Object());
    if (callback) {
        callback(result);
    }
}

void TestVideoOverlay::OnDestroy() {
    // Unloaded with its scene before reporting: the provider may show again.
    if (!reported_ && onClosed_) {
        // The finish callback is deliberately left uncalled on this path; only the provider's
        // closure runs.
        reported_ = true;
        onClosed_();
    }
}

}  // namespace platform
