// Board speed on the largest boards (180 rows x 9) with long crossed-out columns and diagonals: the move
// test and hint, the plain per-digit scan they replace, a merge with its undo, an add, saving and rebuilding.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "board/MapCommands.h"
#include "board/Map_Classic.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "foundation/ObjectPool.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "meta/AchieveManager.h"
#include "meta/NetworkCheck.h"

using Extend::Pool::ObjectPool;

namespace {
// Mostly crossed-out (long crossed-out runs in rows, columns and diagonals), every row keeping a digit,
// and no pair anywhere except one planted in the last row: every scan has to cross the whole board.
std::vector<int> WorstBoard(int rows = 180) {
    std::mt19937 rng(42);
    const int n = rows * 9;
    std::vector<int> d(n);
    for (int i = 0; i < n; ++i) d[i] = -(1 + i % 9);
    std::vector<int> live(n, 0);
    for (int r = 0; r < rows; ++r) {
        live[r * 9 + static_cast<int>(rng() % 9)] = 1;
        for (int c = 0; c < 9; ++c)
            if (rng() % 100 < 12) live[r * 9 + c] = 1;
    }
    // Each live digit avoids the earlier digits it will neighbour (previous, above, the two upper diagonals):
    // every neighbour pair is met at its later cell, so this leaves no pair but the wrap, checked below.
    int lastInCol[9];
    std::fill(std::begin(lastInCol), std::end(lastInCol), -1);
    std::vector<int> upLeft(rows + 9, -1), upRight(rows + 9, -1);
    int prev = -1, first = -1;
    for (int p = 0; p < n; ++p) {
        if (!live[p]) continue;
        int r = p / 9, c = p % 9;
        int near[4] = {prev, lastInCol[c], upLeft[r - c + 8], upRight[r + c]};
        for (int digit = 1 + static_cast<int>(rng() % 9), tries = 0; tries < 9;
             ++tries, digit = digit % 9 + 1) {
            bool ok = true;
            for (int q : near)
                if (q >= 0 && (d[q] == digit || d[q] + digit == 10)) ok = false;
            if (p == n - 1 && first >= 0 && (d[first] == digit || d[first] + digit == 10)) ok = false;
            if (ok) {
                d[p] = digit;
                break;
            }
        }
        if (first < 0) first = p;
        prev = lastInCol[c] = upLeft[r - c + 8] = upRight[r + c] = p;
    }
    // The planted pair must not also pair with the first digit through the wrap.
    int x = 1;
    while (x == d[first] || x == 10 - d[first] || 10 - x == d[first]) ++x;
    d[n - 2] = x;
    d[n - 1] = x;
    return d;
}

struct Fixture {
    std::unique_ptr<Map_Classic> map;
    Fixture() {
        engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
        NetworkCheck::ForceState(ENetworkForce::Online);
        // The game's tables and achievement counters, which every merge advances as in play.
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        ConfigManger::Instance().Initialize();
        AchieveManager::Instance().Initialize();
        map = std::make_unique<Map_Classic>();
        map->Awake();
        map->Start();
        map->Init(WorstBoard(), true);
        MapCmdManager::Instance().CurMap = map.get();
    }
    ~Fixture() {
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = nullptr;
    }
};

bool PlainScan(Map_Classic& map) {
    for (NumNode* node : map.NodeList) {
        if (!node->IsActive()) continue;
        NodeVector* list = map.GetNeighborList(node->Index);
        bool found = false;
        for (NumNode* q : *list) found |= node->Number() + q->Number() == 10 || node->Number() == q->Number();
        ObjectPool::Recycle<NodeVector>(list);
        if (found) return true;
    }
    return false;
}
}  // namespace

static void BM_IsCanMerge(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.map->IsCanMerge());
}
BENCHMARK(BM_IsCanMerge)->Unit(benchmark::kMicrosecond);

static void BM_PlainScanReference(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(PlainScan(*f.map));
}
BENCHMARK(BM_PlainScanReference)->Unit(benchmark::kMicrosecond);

static void BM_ShowTip(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.map->ShowTip());
}
BENCHMARK(BM_ShowTip)->Unit(benchmark::kMicrosecond);

static void BM_MergeAndUndo(benchmark::State& state) {
    Fixture f;
    const size_t n = f.map->NodeList.size();
    for (auto _ : state) {
        f.map->Merge(f.map->NodeList[n - 2], f.map->NodeList[n - 1]);
        f.map->Undo();
    }
}
BENCHMARK(BM_MergeAndUndo)->Unit(benchmark::kMicrosecond);

static void BM_AddAndUndo(benchmark::State& state) {
    Fixture f;
    // A full board refuses the add: add on 150 rows instead.
    f.map->Init(WorstBoard(150), true);
    const size_t before = f.map->NodeList.size();
    f.map->SpawnNewNodes();
    state.counters["added"] = static_cast<double>(f.map->NodeList.size() - before);
    f.map->Undo();
    for (auto _ : state) {
        f.map->SpawnNewNodes();
        f.map->Undo();
    }
}
BENCHMARK(BM_AddAndUndo)->Unit(benchmark::kMicrosecond);

static void BM_SaveNodeList(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.map->SaveMap();
}
BENCHMARK(BM_SaveNodeList)->Unit(benchmark::kMicrosecond);

static void BM_RebuildFromSavedText(benchmark::State& state) {
    Fixture f;
    f.map->SaveMap();
    for (auto _ : state) {
        f.map->CleanMap();
        f.map->Init();
    }
}
BENCHMARK(BM_RebuildFromSavedText)->Unit(benchmark::kMicrosecond);
