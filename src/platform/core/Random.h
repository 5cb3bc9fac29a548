#pragma once
// The process-wide uniform random source shared by the generator, the board and the map.
// The game's own code never seeds it; the host seeds it once at start-up (`--seed N`, or a seed
// drawn from the system and logged) so that a run can be replayed. Unseeded, it seeds itself
// from the system at first use. Main thread only.

#include <cstdint>

namespace platform {

class Random {
public:
    /// A uniformly drawn integer from `first` (inclusive) to `last` (exclusive).
    /// An empty range (last <= first) is a caller's mistake; it returns `first`.
    static int Range(int first, int last);

    /// A uniformly drawn float from `first` to `last`, both inclusive.
    static float Range(float first, float last);

    /// Restarts the sequence from `seed`: the same seed gives the same draws.
    static void Seed(uint64_t seed);

    /// A fresh seed from the system's entropy source (what an unseeded source starts from).
    static uint64_t SystemSeed();
};

}  // namespace platform
