// Masks for MaskedInt: a splitmix64 sequence seeded once from the system's random device.
#include "foundation/MaskedInt.h"

#include <atomic>
#include <random>

namespace {
std::uint64_t SeedOnce() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::uint32_t NextMask() {
    // Seeding happens once, on the first call; the atomic add then gives concurrent callers
    // different states.
    static std::atomic<std::uint64_t> state{SeedOnce()};
    std::uint64_t z =
        state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void MaskedInt::Set(int value) {
    _mask = NextMask();
    // XOR with the same mask undoes itself in Get: value 5 with mask 12 is stored as 9, and 9 ^ 12
    // is 5 again.
    _masked = static_cast<std::uint32_t>(value) ^ _mask;
}
