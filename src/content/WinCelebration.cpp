/*
 * Waits until the engine reports a win, then collects the tiles, creates the sparks and animates
 * both from one clock. Step derives scales and positions from the total elapsed time instead of
 * adding to them frame by frame, so uneven frames do not distort the motion. Begin calls Step at
 * once for time zero, and later updates advance the clock first. After the longer of the two
 * effects the sparks are destroyed and Update has nothing more to do.
 */
#include "content/WinCelebration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/MathObject.h"
#include "board/PlaceHolder.h"
#include "game/Palette.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace sumcross::content {

namespace {
constexpr float PI = std::numbers::pi_v<float>;
constexpr float SPARK_SIZE = 0.45f;  // world units
constexpr float SPARK_SPEED = 4.5f;  // world units per second
}  // namespace

float WinCelebration::PopScale(int index, float seconds) {
    // Progress of this tile's own pop, from 0 to 1. For index 2 at 0.225 seconds it is (0.225 -
    // 0.1) / 0.25 = 0.5, the peak of the sine, so the scale is 1.25. Outside that range the tile
    // has its normal scale.
    const float u = (seconds - POP_STEP * static_cast<float>(index)) / POP_SECONDS;
    if (u <= 0 || u >= 1) {
        return 1;
    }
    return 1 + (POP_SCALE - 1) * std::sin(PI * u);
}

void WinCelebration::Update() {
    const GameEngine* engine = GameEngine::Instance();
    if (!started_) {
        if (engine != nullptr && engine->GameState() == GameState::Win) {
            Begin();
        }
        return;
    }
    if (!ended_) {
        // Unscaled time keeps the celebration running whatever the game's time scale is.
        seconds_ += platform::Time::UnscaledDeltaTime();
        Step();
        platform::Time::WakeWithin(0);  // between two pops nothing may move for a frame
    }
}

void WinCelebration::Begin() {
    started_ = true;
    const GameEngine* engine = GameEngine::Instance();
    for (const Equation& equation : engine->equations) {
        for (const PlaceHolder* cell : equation) {
            MathObject* tile = cell != nullptr ? cell->linkedMathObject.Get() : nullptr;
            if (tile == nullptr) {
                continue;
            }
            const platform::Ref<platform::SceneObject> object = &tile->Object();
            // A tile where two equations cross is met twice. A second entry would give it two pop
            // times, and the later index would overwrite the scale set by the earlier one.
            if (std::find(tiles_.begin(), tiles_.end(), object) == tiles_.end()) {
                tiles_.push_back(object);
            }
        }
    }
    // Sparks leave evenly spread tiles, fanning upwards: a fixed pattern, no random draws, so
    // the board's random source is left as it was.
    platform::Scene& scene = Object().GetScene();
    for (int i = 0; i < SPARKS && !tiles_.empty(); ++i) {
        // Multiplying before dividing spreads the sparks over the list and keeps the index below
        // its size. With 4 tiles the ten sparks use the indices 0, 0, 0, 1, 1, 2, 2, 2, 3, 3.
        const platform::SceneObject* tile =
            tiles_[static_cast<size_t>(i) * tiles_.size() / SPARKS].Get();
        if (tile == nullptr) {
            continue;
        }
        platform::SceneObject* spark = scene.CreateObject("Spark", nullptr);
        auto* sprite = spark->AddComponent<platform::SpriteRenderer>();
        sprite->sprite = "circle";
        sprite->size = {SPARK_SIZE, SPARK_SIZE};
        sprite->color = Palette::Current(PaletteRole::Spark);
        sprite->sortingOrder = 5;
        const glm::vec2 from(tile->Position());
        spark->SetPosition({from, -2});
        // Runs from 45 degrees for the first spark to 135 for the last; dividing by SPARKS - 1
        // makes the last one reach the end of the fan.
        const float angle = PI * (0.25f + 0.5f * static_cast<float>(i) / (SPARKS - 1));
        sparks_.push_back({spark, from, SPARK_SPEED * glm::vec2(std::cos(angle), std::sin(angle))});
    }
    Step();
}

void WinCelebration::Step() {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (platform::SceneObject* tile = tiles_[i].Get()) {
            const float s = PopScale(static_cast<int>(i), seconds_);
            tile->SetLocalScale({s, s, 1});
        }
    }
    // Clamped so that alpha stays at 0 when the pops outlast the sparks.
    const float t = std::min(seconds_ / SPARK_SECONDS, 1.0f);
    for (const Spark& spark : sparks_) {
        if (platform::SceneObject* o = spark.object.Get()) {
            o->SetPosition({spark.from + spark.velocity * seconds_, -2});
            if (auto* sprite = o->GetComponent<platform::SpriteRenderer>()) {
                sprite->color.a = 1 - t;
            }
        }
    }
    // One step later than the last pop ends, so the final Step has put each tile back to scale 1.
    // With 20 tiles this is 1.25 seconds, while the last pop ends at 1.2.
    const float popsEnd = POP_STEP * static_cast<float>(tiles_.size()) + POP_SECONDS;
    if (seconds_ >= std::max(popsEnd, SPARK_SECONDS)) {
        ended_ = true;
        for (const Spark& spark : sparks_) {
            if (platform::SceneObject* o = spark.object.Get()) {
                o->GetScene().Destroy(o);
            }
        }
        sparks_.clear();
    }
}

}  // namespace sumcross::content
