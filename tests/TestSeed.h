#pragma once
// Seeds for tests that draw random numbers: SUMCROSS_SEED from the environment replays a run,
// otherwise the test's own seed is used. The seed in use is printed, so a failure can be replayed
// with SUMCROSS_SEED=N.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Random.h"

namespace testsupport {

/// SUMCROSS_SEED when it is set to a whole number, else `fallback`; printed either way, with
/// `what` (a few words on what it seeds) when not empty.
inline std::uint64_t TestSeed(std::uint64_t fallback, const char* what = "") {
    std::uint64_t seed = fallback;
    if (const char* text = std::getenv("SUMCROSS_SEED"); text != nullptr && *text != '\0') {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(text, &end, 10);
        if (end != nullptr && *end == '\0') {
            seed = value;
        } else {
            std::printf("[   SEED   ] SUMCROSS_SEED=\"%s\" is not a whole number; ignored\n", text);
        }
    }
    std::printf("[   SEED   ] %llu%s%s (SUMCROSS_SEED=%llu replays it)\n",
                static_cast<unsigned long long>(seed), *what != '\0' ? " " : "", what,
                static_cast<unsigned long long>(seed));
    return seed;
}

/// Seeds the game's random source with TestSeed(fallback) and returns the seed.
inline std::uint64_t SeedRandom(std::uint64_t fallback, const char* what = "") {
    const std::uint64_t seed = TestSeed(fallback, what);
    platform::Random::Seed(seed);
    return seed;
}

}  // namespace testsupport
