// Frame cost of the engine core: 200 objects with sprites, 100 of them dynamic bodies with a
// solid box, 100 static triggers they drift through, stepped headless at 60 frames a second.
// Measures update and physics (no drawing), the median CPU time of one frame.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Counts its trigger contacts, so delivery is part of the cost.
class ContactCounter : public platform::Component {
public:
    void OnTriggerEnter(const platform::TriggerContact&) override { ++contacts; }
    void OnTriggerExit(const platform::TriggerContact&) override { ++contacts; }
    int contacts = 0;
};

void BuildScene(platform::Scene& scene) {
    platform::Random::Seed(7);
    for (int i = 0; i < 100; ++i) {
        platform::SceneObject* cell = scene.CreateObject("Trigger");
        cell->SetPosition({(i % 10) * 1.8f, (i / 10) * -1.8f, 0.1f});
        cell->AddComponent<platform::SpriteRenderer>()->sprite = "cell";
        auto* box = cell->AddComponent<platform::BoxCollider2D>();
        box->size = {0.4f, 0.4f};
        box->SetTrigger(true);
        cell->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < 100; ++i) {
        platform::SceneObject* tile = scene.CreateObject("Body");
        tile->SetPosition(
            {platform::Random::Range(0.0f, 16.0f), platform::Random::Range(-16.0f, 0.0f), 0});
        tile->AddComponent<platform::SpriteRenderer>()->sprite = "tile";
        auto* rb = tile->AddComponent<platform::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->fixedRotation = true;
        tile->AddComponent<platform::BoxCollider2D>()->size = {1.2f, 1.2f};
    }
}

void BM_EngineFrame200Objects(benchmark::State& state) {
    platform::Physics2D::Reset();
    platform::SceneManager::RegisterScene("Bench", BuildScene);
    platform::SceneManager::LoadSceneNow("Bench");
    platform::Engine engine;
    platform::Physics2DSystem physics;
    engine.SetPhysics(&physics);
    // Keep the bodies moving so the world never sleeps.
    for (platform::Rigidbody2D* rb :
         platform::SceneManager::ActiveScene().FindObjectsOfType<platform::Rigidbody2D>()) {
        rb->SetVelocity(
            {platform::Random::Range(-1.0f, 1.0f), platform::Random::Range(-1.0f, 1.0f)});
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const double t0 = ThreadCpuSeconds();
        engine.RunFrame(1.0f / 60, {});
        frames.push_back(ThreadCpuSeconds() - t0);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = 1e3 * frames[frames.size() / 2];
    platform::SceneManager::Reset();
    platform::Physics2D::Reset();
}
BENCHMARK(BM_EngineFrame200Objects)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace
