// The kernel seed and the keyed shuffle of int lists.
#include "foundation/RandomHelper.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/MDebug.h"

namespace Extend::RandomTool {

namespace {

// Returns true only for a full read; after a short one the buffer may be partly filled, and the
// caller must replace it.
bool ReadUrandom(unsigned char* bytes, std::size_t n) {
    std::FILE* f = std::fopen("/dev/urandom", "rb");
    if (!f) return false;
    bool ok = std::fread(bytes, 1, n, f) == n;
    std::fclose(f);
    return ok;
}

// The keyed order of positions 0..n-1: keys in [0, 2n) + 2, largest first, ties in position order.
void KeyedOrder(std::size_t n, RandomEngine& engine, std::vector<std::pair<int, int>>& keyed) {
    keyed.clear();
    keyed.reserve(n);
    // n must be at least 1, since 0 would give the invalid range 0 to -1; callers return early on
    // an empty list.
    std::uniform_int_distribution<int> dist(0, static_cast<int>(2 * n) - 1);
    for (std::size_t k = 0; k < n; ++k) keyed.emplace_back(dist(engine) + 2, static_cast<int>(k));
    // With n = 3 and keys 4, 7, 4 the positions come out as 1, 0, 2. The stable sort fixes the
    // order of ties, so one engine state gives one order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
}

}  // namespace

int32_t RandomHelper::GetRandomSeed() {
    if (SeedSourceForTests) return SeedSourceForTests();
    unsigned char bytes[4] = {};
    ssize_t got = -1;
    do {
        // A signal can interrupt the call before any bytes arrive, so EINTR means try again, not
        // failure.
        got = getrandom(bytes, sizeof bytes, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof bytes) && !ReadUrandom(bytes, sizeof bytes)) {
        // No kernel source at all: fall back to the library's device so play goes on.
        MDebug::LogError("RandomHelper.GetRandomSeed: kernel random source unavailable");
        uint32_t v = std::random_device{}();
        std::memcpy(bytes, &v, sizeof v);
    }
    // Widening to unsigned before shifting avoids signed overflow when the top byte is 128 or
    // more. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
    uint32_t v =
        uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(v);
}

std::vector<int> RandomHelper::GetRandomList(const std::vector<int>& list, RandomEngine& engine) {
    if (list.empty()) return {};
    std::vector<std::pair<int, int>> keyed;
    KeyedOrder(list.size(), engine, keyed);
    std::vector<int> result;
    result.reserve(list.size());
    // Sorting positions instead of values means duplicates in the list all survive.
    for (const auto& kv : keyed) result.push_back(list[kv.second]);
    return result;
}

std::vector<int> RandomHelper::GetRandomList(const std::vector<int>& list) {
    // Returns before MakeEngine, so an empty list uses up no seed from a test's seed source.
    if (list.empty()) return {};
    auto engine = MakeEngine();
    return GetRandomList(list, engine);
}

std::vector<int> RandomHelper::GetRandomList(const std::vector<int>* list) {
    if (!list) return {};
    return GetRandomList(*list);
}

std::size_t RandomHelper::GetRandomArray(const std::vector<int>& list, std::span<int> result,
                                         RandomEngine& engine) {
    if (list.empty() || result.empty()) return 0;
    std::vector<std::pair<int, int>> keyed;
    // Orders the full list even when result is shorter, so the output is the start of what
    // GetRandomList gives for the same engine state. Slots of result past n are left as they were.
    KeyedOrder(list.size(), engine, keyed);
    std::size_t n = std::min(list.size(), result.size());
    for (std::size_t i = 0; i < n; ++i) result[i] = list[keyed[i].second];
    return n;
}

std::size_t RandomHelper::GetRandomArray(const std::vector<int>& list, std::span<int> result) {
    if (list.empty() || result.empty()) return 0;
    auto engine = MakeEngine();
    return GetRandomArray(list, result, engine);
}

std::size_t RandomHelper::GetRandomArray(const std::vector<int>* list, std::span<int> result) {
    if (!list) return 0;
    return GetRandomArray(*list, result);
}

}  // namespace Extend::RandomTool
