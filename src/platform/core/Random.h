#pragma once
// The process-wide uniform random source shared by the generator, the board and the map.
// Seeded from the system once, at first use; the game never seeds it. Main thread only.

#include <cstdint>

namespace platform {

class Random {
public:
    /// A uniformly drawn integer from `first` (inclusive) to `last` (exclusive).
    /// An empty range (last <= first) is a caller's mistake; it returns `first`.
    static int Range(int first, int last);

    /// A uniformly drawn float from `first` to `last`, both inclusive.
    static float Range(float first, float last);

    /// Restarts the sequence from `seed`. For tests that need a reproducible case only.
    static void Seed(uint64_t seed);
};

}  // namespace platform
