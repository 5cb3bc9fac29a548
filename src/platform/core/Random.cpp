/*
 * Draws all numbers from one lazily created 64-bit Mersenne Twister, so every draw shifts the
 * sequence for all later callers, and Seed restarts it for all of them.
 */
#include "platform/core/Random.h"

#include <random>

namespace platform {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(Random::SystemSeed());
    return engine;
}
}  // namespace

int Random::Range(int first, int last) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (last <= first) {
        return first;
    }
    std::uniform_int_distribution<int> distribution(first, last - 1);
    return distribution(Engine());
}

float Random::Range(float first, float last) {
    // 53 random bits scaled onto [0, 1] with both ends reachable.
    constexpr double MAX_BITS = static_cast<double>((uint64_t{1} << 53) - 1);
    const double unit = static_cast<double>(Engine()() >> 11) / MAX_BITS;
    const double value = first + (static_cast<double>(last) - first) * unit;
    const float low = first < last ? first : last;
    const float high = first < last ? last : first;
    const float result = static_cast<float>(value);
    // Rounding to float could land just outside the bounds, so the result is held between them, in
    // whichever order they were given.
    return result < low ? low : (result > high ? high : result);
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

uint64_t Random::SystemSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

}  // namespace platform
