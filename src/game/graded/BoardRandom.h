#pragma once
// The graded boards' own random source: SplitMix64 with integer draws by rejection, so a seed
// gives the same numbers on every compiler and standard library (the standard distributions
// differ between libstdc++ and libc++). No floating point anywhere.

#include <cstdint>

namespace sumcross {

class BoardRandom {
public:
    explicit BoardRandom(uint64_t seed) : state_(seed) {}

    /// The next 64 random bits.
    uint64_t Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// A uniform integer from `first` to `last`, both inclusive; `first` when last < first.
    int32_t Between(int32_t first, int32_t last) {
        if (last <= first) {
            return first;
        }
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(last) - first) + 1;
        // Values below `limit` fall into whole spans, so every result is equally likely.
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t draw = Next();
        while (draw >= limit) {
            draw = Next();
        }
        return static_cast<int32_t>(first + static_cast<int64_t>(draw % span));
    }

    /// An index from 0 to count - 1 (count > 0).
    int32_t Index(int32_t count) { return Between(0, count - 1); }

    /// True `percent` times in a hundred.
    bool Percent(int32_t percent) { return Between(0, 99) < percent; }

private:
    uint64_t state_;
};

}  // namespace sumcross
