// The shared generator behind Random: a 32-bit Mersenne Twister seeded lazily from GetRandomSeed().
#include "foundation/Random.h"

#include <random>

#include "foundation/RandomHelper.h"

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(static_cast<uint32_t>(Extend::RandomTool::RandomHelper::GetRandomSeed()));
    return engine;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Value() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(Engine()() >> 8) * (1.0f / 16777216.0f);
}

void Random::Seed(uint32_t seed) {
    Engine().seed(seed);
}

uint32_t Random::Next() {
    return static_cast<uint32_t>(Engine()());
}
