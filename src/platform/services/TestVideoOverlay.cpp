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

UiLabel* Label(Scene& scene, const char* name, SceneObject* parent, std::string text,
               glm::vec2 anchor, float fontSize, Color color) {
    SceneObject* o = Widget(scene, name, parent);
    o->GetComponent<UiElement>()->Place(anchor, {0, 0}, {320, fontSize * 1.4f});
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
    dim->color = {0.05f, 0.05f, 0.08f, 0.96f};
    auto* overlay = root->AddComponent<TestVideoOverlay>();
    overlay->remaining_ = length;
    overlay->shownFrame_ = Time::FrameCount();
    overlay->onFinish_ = std::move(onFinish);
    overlay->onClosed_ = std::move(onClosed);

    const Color light{0.95f, 0.95f, 0.95f, 1};
    Label(scene, "Title", root, "TEST VIDEO", {0.5f, 0.62f}, 40, light);
    Label(scene, "Note", root, "Test mode: no real advertisement", {0.5f, 0.56f}, 20,
          {0.8f, 0.8f, 0.8f, 1});
    overlay->countdown_ = Label(scene, "Countdown", root, "", {0.5f, 0.46f}, 56, light);

    SceneObject* close = Widget(scene, "CloseButton", root);
    close->GetComponent<UiElement>()->Place({1, 1}, {-24, -24}, {60, 60});
    close->GetComponent<UiElement>()->pivot = {1, 1};
    auto* face = close->AddComponent<UiImage>();
    face->sprite = "close";
    face->color = light;
    Ref<TestVideoOverlay> self = overlay;
    close->AddComponent<UiButton>()->AddClickHandler([self] {
        if (TestVideoOverlay* o = self.Get()) {
            o->Close();
        }
    });
    scene.EndBuild();
    overlay->Update();  // the countdown text is right from the first frame
    return overlay;
}

void TestVideoOverlay::ReportFailureNextFrame(AdService::FinishCallback onFinish,
                                              std::function<void()> onClosed) {
    Scene& scene = SceneManager::ActiveScene();
    SceneObject* holder = scene.CreateObject("TestVideoFailure");
    auto* overlay = holder->AddComponent<TestVideoOverlay>();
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
        remaining_ = std::max(0.0f, remaining_ - Time::UnscaledDeltaTime());
    }
    if (countdown_ != nullptr) {
        countdown_->text = remaining_ > 0 ? std::to_string(static_cast<int>(std::ceil(remaining_)))
                                          : std::string("Done: close to collect");
    }
}

void TestVideoOverlay::Close() {
    Report(remaining_ > 0 ? ShowResult::Skipped : ShowResult::Finished);
}

void TestVideoOverlay::Report(ShowResult result) {
    if (reported_) {
        return;
    }
    reported_ = true;
    if (onClosed_) {
        onClosed_();
    }
    AdService::FinishCallback callback = std::move(onFinish_);
    Object().GetScene().Destroy(&Object());
    if (callback) {
        callback(result);
    }
}

void TestVideoOverlay::OnDestroy() {
    // Unloaded with its scene before reporting: the provider may show again.
    if (!reported_ && onClosed_) {
        reported_ = true;
        onClosed_();
    }
}

}  // namespace platform
