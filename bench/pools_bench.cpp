// Benchmarks of the hot-path utilities: borrowing a list from ObjectPool, and writing a score line with
// TextFormatter. Figures are printed by Google Benchmark; nothing here is a pass or fail check.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "foundation/ObjectPool.h"
#include "foundation/RandomHelper.h"
#include "foundation/TextFormatter.h"

using Extend::Pool::ObjectPool;
using Extend::Pool::PooledList;

static void BM_ObjectPoolSpawnRecycleVector(benchmark::State& state) {
    // One spawn and recycle before timing keeps the pool's first-use cost out of the measured
    // loop.
    ObjectPool::Recycle(ObjectPool::Spawn<std::vector<int>>());
    for (auto _ : state) {
        auto* list = ObjectPool::Spawn<std::vector<int>>();
        list->push_back(1);
        benchmark::DoNotOptimize(list->data());
        // Clearing empties the list but keeps its capacity, so a list that comes back from the
        // pool can take the next push_back without allocating.
        list->clear();
        ObjectPool::Recycle(list);
    }
}
BENCHMARK(BM_ObjectPoolSpawnRecycleVector);

// The same work without a pool, for comparison: a fresh vector allocates each time.
static void BM_NewDeleteVector(benchmark::State& state) {
    for (auto _ : state) {
        // Each pass pays for two allocations: the vector object here and its element storage at
        // the first push_back.
        auto* list = new std::vector<int>();
        list->push_back(1);
        benchmark::DoNotOptimize(list->data());
        delete list;
    }
}
BENCHMARK(BM_NewDeleteVector);

static void BM_PooledList81(benchmark::State& state) {
    for (auto _ : state) {
        // Declared inside the loop so that its construction and destruction are timed along with
        // the 81 appends.
        PooledList<int> list;
        for (int i = 0; i < 81; ++i) list->push_back(i);
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_PooledList81);

static void BM_TextFormatterScore(benchmark::State& state) {
    char buffer[64];
    int i = 0;
    for (auto _ : state) {
        std::size_t end = TextFormatter::Write(buffer, sizeof buffer, 0, "{0}:{1:00}", i, i % 60);
        benchmark::DoNotOptimize(end);
        // DoNotOptimize covers only the returned length; this makes the compiler treat the
        // characters written to buffer as used too.
        benchmark::ClobberMemory();
        ++i;
    }
}
BENCHMARK(BM_TextFormatterScore);

static void BM_SnprintfScore(benchmark::State& state) {
    char buffer[64];
    int i = 0;
    for (auto _ : state) {
        // The first field is the whole counter, not i / 60: i = 125 gives "125:05".
        int end = std::snprintf(buffer, sizeof buffer, "%d:%02d", i, i % 60);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
        ++i;
    }
}
BENCHMARK(BM_SnprintfScore);

static void BM_TextFormatterFloat(benchmark::State& state) {
    char buffer[64];
    float f = 0.0f;
    for (auto _ : state) {
        std::size_t end = TextFormatter::Write(buffer, sizeof buffer, 0, "{0,8:00.00}", f);
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
        // The value changes on each pass and passes 100 after about 271 of them, so longer runs
        // also format wider numbers.
        f += 0.37f;
    }
}
BENCHMARK(BM_TextFormatterFloat);

static void BM_GetRandomList81(benchmark::State& state) {
    std::vector<int> list(81);
    // Gives the digits 1 to 9, nine times each: i = 8 gives 9, i = 9 gives 1 again.
    for (int i = 0; i < 81; ++i) list[i] = i % 9 + 1;
    // Seeded once outside the loop, so seeding is not timed and each run starts from the same
    // state.
    Extend::RandomTool::RandomEngine engine(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Extend::RandomTool::RandomHelper::GetRandomList(list, engine));
}
BENCHMARK(BM_GetRandomList81);
