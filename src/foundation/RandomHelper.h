// Random-order routines: the kernel-seeded shuffle used by number generation and the music playlist, and
// weighted picks and shuffles over IRandomObject entries. Each routine has a form taking a generator so
// tests get reproducible orders; the plain form uses a fresh generator seeded by GetRandomSeed().
#pragma once

#include <functional>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/ServiceRegistry.h"

namespace Extend::RandomTool {

using RandomEngine = std::mt19937;

// An entry for the weighted routines.
class IRandomObject {
  public:
    virtual ~IRandomObject() = default;
    virtual int Weight() const = 0;
};

class RandomHelper {
  public:
    // Four bytes from the kernel's random source as a little-endian signed 32-bit integer.
    static int32_t GetRandomSeed();
    // Tests that play whole games make every seed come from this generator instead of the kernel, so the
    // dealt boards repeat; an empty function restores the kernel source.
    static inline ContextSlot<std::function<int32_t()>> SeedSourceForTests;
    static RandomEngine MakeEngine() { return RandomEngine(static_cast<uint32_t>(GetRandomSeed())); }

    // A new list of the elements in random order: position k gets the key (random in [0, 2n)) + 2 and the
    // positions are sorted by key, largest first (ties keep their order). Empty for an absent list.
    static std::vector<int> GetRandomList(const std::vector<int>& list);
    static std::vector<int> GetRandomList(const std::vector<int>& list, RandomEngine& engine);
    static std::vector<int> GetRandomList(const std::vector<int>* list);

    // The same order, written into result: min(n, result.size()) elements. Returns how many were written.
    static std::size_t GetRandomArray(const std::vector<int>& list, std::span<int> result);
    static std::size_t GetRandomArray(const std::vector<int>& list, std::span<int> result,
                                      RandomEngine& engine);
    static std::size_t GetRandomArray(const std::vector<int>* list, std::span<int> result);

    // Weighted pick of count entries: the list itself when count <= 0 or count >= its length; otherwise,
    // with W = the sum of (Weight + 1), each entry gets the key Weight + (random in [0, W)) + 1 and the
    // count entries with the largest keys are returned, largest first.
    template <class T>
    static std::vector<T*> GetRandomList(const std::vector<T*>& list, int count, RandomEngine& engine) {
        static_assert(std::is_base_of_v<IRandomObject, T>, "entries must be IRandomObject");
        if (count <= 0 || static_cast<std::size_t>(count) >= list.size()) return list;
        int64_t total = 0;
        for (const T* e : list) total += static_cast<int64_t>(e->Weight()) + 1;
        std::vector<std::pair<int64_t, T*>> keyed;
        keyed.reserve(list.size());
        for (T* e : list) keyed.emplace_back(e->Weight() + Below(total, engine) + 1, e);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<T*> result;
        result.reserve(count);
        for (int i = 0; i < count; ++i) result.push_back(keyed[i].second);
        return result;
    }
    template <class T>
    static std::vector<T*> GetRandomList(const std::vector<T*>& list, int count) {
        auto engine = MakeEngine();
        return GetRandomList(list, count, engine);
    }

    // A copy shuffled in weight proportion: position i takes an entry from i on with a chance equal to its
    // share of the weight still left. Entries with no weight left to share keep their order at the end.
    template <class T>
    static std::vector<T*> GetRandomList_TrueRatio(const std::vector<T*>& randomlist, RandomEngine& engine) {
        static_assert(std::is_base_of_v<IRandomObject, T>, "entries must be IRandomObject");
        std::vector<T*> result = randomlist;
        int64_t total = 0;
        for (const T* e : result) total += e->Weight();
        for (std::size_t i = 0; i < result.size(); ++i) {
            if (total <= 0) break;
            int64_t r = Below(total, engine);
            for (std::size_t j = i; j < result.size(); ++j) {
                int w = result[j]->Weight();
                if (r < w) {
                    std::swap(result[i], result[j]);
                    total -= w;
                    break;
                }
                r -= w;
            }
        }
        return result;
    }
    template <class T>
    static std::vector<T*> GetRandomList_TrueRatio(const std::vector<T*>& randomlist) {
        auto engine = MakeEngine();
        return GetRandomList_TrueRatio(randomlist, engine);
    }

    // One entry picked in weight proportion; the last entry when the draw falls past every weight, and
    // nullptr for an empty list.
    template <class T>
    static T* GetRandomOne_TrueRatio(const std::vector<T*>& randomlist, RandomEngine& engine) {
        static_assert(std::is_base_of_v<IRandomObject, T>, "entries must be IRandomObject");
        if (randomlist.empty()) return nullptr;
        int64_t total = 0;
        for (const T* e : randomlist) total += e->Weight();
        int64_t r = total > 0 ? Below(total, engine) : 0;
        for (T* e : randomlist) {
            if (e->Weight() > r) return e;
            r -= e->Weight();
        }
        return randomlist.back();
    }
    template <class T>
    static T* GetRandomOne_TrueRatio(const std::vector<T*>& randomlist) {
        auto engine = MakeEngine();
        return GetRandomOne_TrueRatio(randomlist, engine);
    }

  private:
    // Uniform in [0, bound); 0 for an empty range.
    static int64_t Below(int64_t bound, RandomEngine& engine) {
        if (bound <= 0) return 0;
        return std::uniform_int_distribution<int64_t>(0, bound - 1)(engine);
    }
};

}  // namespace Extend::RandomTool
