// Stepping cost of a board-sized world: 100 dynamic tiles moving over 100 static triggers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using platform::BodyId;
using platform::BodyType;
using platform::PhysicsWorld;

// Builds 100 placeholders (static, with a small link trigger) in a 10 x 10 grid and 100 tiles
// (dynamic: a polygon body and a link box) scattered between them, inside four walls.
struct Board {
    PhysicsWorld world;
    std::vector<BodyId> tiles;
    std::mt19937 rng{7};
    std::uniform_real_distribution<float> speed{-1.5f, 1.5f};

    Board() {
        const float side = 12.0f;
        auto wall = [&](glm::vec2 centre, glm::vec2 size) {
            BodyId body = world.CreateBody({.type = BodyType::Static, .position = centre});
            world.CreateCollider(body, {.size = size});
        };
        wall({side / 2, -0.5f}, {side, 1.0f});
        wall({side / 2, side + 0.5f}, {side, 1.0f});
        wall({-0.5f, side / 2}, {1.0f, side});
        wall({side + 0.5f, side / 2}, {1.0f, side});
        for (int i = 0; i < 100; ++i) {
            const glm::vec2 cell{0.6f + static_cast<float>(i % 10) * 1.2f,
                                 0.6f + static_cast<float>(i / 10) * 1.2f};
            BodyId placeholder = world.CreateBody({.type = BodyType::Static, .position = cell});
            world.CreateCollider(placeholder, {.size = {0.3f, 0.3f}, .trigger = true});
            BodyId tile = world.CreateBody({.position = cell + glm::vec2{0.3f, 0.3f},
                                            .linearDamping = 0.2f,
                                            .fixedRotation = true});
            world.CreateCollider(
                tile, {.shape = platform::ColliderShape::Polygon,
                       .points = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}}});
            world.CreateCollider(tile, {.size = {0.2f, 0.2f}});
            world.SetLinearVelocity(tile, {speed(rng), speed(rng)});
            tiles.push_back(tile);
        }
    }
};

// Times world.Step alone; `perStep` runs before each step (forces, kicks).
template <typename PerStep>
void RunSteps(benchmark::State& state, Board& board, PerStep perStep) {
    std::vector<double> stepMicros;
    std::size_t events = 0;
    int step = 0;
    for (auto _ : state) {
        perStep(++step);
        auto start = std::chrono::steady_clock::now();
        board.world.Step(0.02f);
        auto end = std::chrono::steady_clock::now();
        events += board.world.TakeContactEvents().size();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        stepMicros.push_back(seconds * 1e6);
    }
    std::sort(stepMicros.begin(), stepMicros.end());
    state.counters["median_step_us"] = stepMicros[stepMicros.size() / 2];
    state.counters["events_per_step"] =
        static_cast<double>(events) / static_cast<double>(stepMicros.size());
}

// All tiles keep moving and knocking into each other: nothing ever sleeps.
void BM_PhysicsStep100Bodies100Triggers(benchmark::State& state) {
    Board board;
    RunSteps(state, board, [&](int step) {
        // A kick every step to one tile in ten keeps the whole board awake.
        for (std::size_t i = step % 10; i < board.tiles.size(); i += 10) {
            board.world.AddForce(board.tiles[i], {board.speed(board.rng), board.speed(board.rng)});
        }
    });
}
BENCHMARK(BM_PhysicsStep100Bodies100Triggers)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Worst case: every tile pulled to the middle into one pile of touching bodies.
void BM_PhysicsStep100BodiesPiledUp(benchmark::State& state) {
    Board board;
    RunSteps(state, board, [&](int) {
        for (BodyId tile : board.tiles) {
            glm::vec2 p = board.world.GetBodyPosition(tile);
            board.world.AddForce(tile, {(6.0f - p.x) * 2.0f, (6.0f - p.y) * 2.0f});
        }
    });
}
BENCHMARK(BM_PhysicsStep100BodiesPiledUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
