#pragma once
// The real puzzle scene with its HintManager, and an advertising service whose answers a test
// sets: ready or not, content or none, and the video's result delivered when the test says.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../board/PuzzleFixture.h"
#include "board/SimpleDraggable.h"
#include "hints/HintManager.h"
#include "platform/services/AdService.h"

namespace testsupport {

class ScriptedAds : public platform::AdService {
public:
    bool ready = true;
    bool hasContent = true;
    bool showable = true;

    int initializeCalls = 0;
    std::string gameId;
    bool testMode = false;
    std::vector<std::string> readyAsked;
    std::vector<std::string> shownPlacements;

    void Initialize(const std::string& id, bool test) override {
        ++initializeCalls;
        gameId = id;
        testMode = test;
    }
    bool IsReady(std::string_view placement) const override {
        const_cast<ScriptedAds*>(this)->readyAsked.emplace_back(placement);
        return ready;
    }
    std::shared_ptr<platform::PlacementContent> GetPlacementContent(
        std::string_view placement) override {
        if (!hasContent) {
            return nullptr;
        }
        return std::make_shared<Content>(std::string(placement), showable);
    }
    void Show(const std::shared_ptr<platform::PlacementContent>& content,
              FinishCallback onFinish) override {
        shownPlacements.emplace_back(content->Placement());
        pending = std::move(onFinish);
    }
    /// Delivers the result of the video being shown, as the service would on the main thread.
    void Finish(platform::ShowResult result) {
        ASSERT_TRUE(pending) << "no video is being shown";
        FinishCallback callback = std::move(pending);
        pending = nullptr;
        callback(result);
    }

    FinishCallback pending;

private:
    class Content : public platform::PlacementContent {
    public:
        Content(std::string placement, bool showable)
            : placement_(std::move(placement)), showable_(showable) {}
        std::string_view Placement() const override { return placement_; }
        bool IsShowAdPlacementContent() const override { return showable_; }

    private:
        std::string placement_;
        bool showable_;
    };
};

class HintFixture : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        auto service = std::make_unique<ScriptedAds>();
        ads = service.get();
        platform::Ads::SetService(std::move(service));
    }
    void TearDown() override {
        PuzzleFixture::TearDown();
        platform::Ads::SetService(nullptr);
    }

    static sumcross::HintManager* Hints() {
        sumcross::GameEngine* engine = sumcross::GameEngine::Instance();
        return engine != nullptr ? engine->Object().GetComponent<sumcross::HintManager>() : nullptr;
    }
    /// Runs frames until the hint's glides have ended, then lets the landed tile link.
    void Settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames && Hints() != nullptr && Hints()->RunningTaskCount() > 0;
             ++i) {
            Frame();
        }
        ASSERT_EQ(Hints()->RunningTaskCount(), 0) << "the glide never ended";
        Idle(10);
    }
    /// The cells of the board, each once, in board order.
    static std::vector<sumcross::PlaceHolder*> Cells() {
        std::vector<sumcross::PlaceHolder*> cells;
        for (const sumcross::Equation& eq : Board()) {
            for (sumcross::PlaceHolder* p : eq) {
                if (std::find(cells.begin(), cells.end(), p) == cells.end()) {
                    cells.push_back(p);
                }
            }
        }
        return cells;
    }
    static int LinkedCells() {
        int n = 0;
        for (const sumcross::PlaceHolder* p : Cells()) {
            n += p->linkedMathObject ? 1 : 0;
        }
        return n;
    }
    /// Links the tile of `symbol` (the first free one) into `cell` at once, without moving it.
    static platform::SceneObject* Put(char symbol, sumcross::PlaceHolder* cell) {
        platform::SceneObject* tile = FreeTile(symbol);
        EXPECT_NE(tile, nullptr) << "no free '" << symbol << "'";
        if (tile != nullptr) {
            sumcross::LinkageUtils::CreateLink(&cell->Object(), tile);
        }
        return tile;
    }
    static std::vector<glm::vec3> TilePositions() {
        std::vector<glm::vec3> at;
        for (platform::SceneObject* o : sumcross::LinkageUtils::FindAllMathObjects()) {
            at.push_back(o->Position());
        }
        return at;
    }

    ScriptedAds* ads = nullptr;
};

}  // namespace testsupport
