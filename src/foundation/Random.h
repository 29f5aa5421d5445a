// The game-wide random source: one process-wide generator, seeded once from the kernel's random source on
// first use, for number generation and shuffles. Tests re-seed it with Seed() for reproducible runs.
// Main thread only, like the rest of the game logic.
#pragma once

#include <cstdint>
#include <limits>

class Random {
  public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    static float Value();
    static void Seed(uint32_t seed);
    // Next raw 32-bit value of the shared generator.
    static uint32_t Next();

    // Adapter so the shared generator drives std::shuffle and the distributions of <random>.
    struct Generator {
        using result_type = uint32_t;
        static constexpr result_type min() { return 0; }
        static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }
        result_type operator()() const { return Random::Next(); }
    };
};
