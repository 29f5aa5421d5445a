// Survival board speed: the neighbour rule on a crowded grid, cold (the cache just cleared by a change)
// and warm, and a full hint search over the grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/MapCommands.h"
#include "board/Map_Survival.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "foundation/Resources.h"
#include "foundation/localization/MLocalizationManager.h"

namespace {

// 54 numbers that hold no pair under the Survival rule: rows of 1 2 3 4 alternating with 1 2 3 4 shifted.
std::unique_ptr<Map_Survival> CrowdedBoard(bool withPair) {
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    // The hint's "no pairs" text, as the game has it loaded: a missing one would be an error line per search.
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    MLocalizationManager::Instance().SetLanguage(0);
    auto map = std::make_unique<Map_Survival>();
    map->Awake();
    std::vector<int> cells(108, 0);
    const int rowA[9] = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    const int rowB[9] = {3, 4, 1, 2, 3, 4, 1, 2, 3};
    for (int i = 0; i < 54; ++i) cells[static_cast<size_t>(i)] = (i / 9) % 2 ? rowB[i % 9] : rowA[i % 9];
    if (withPair) cells[53] = 9, cells[52] = 1;
    map->Init(cells, false);
    MapCmdManager::Instance().CurMap = map.get();
    return map;
}

void BM_GetNeighborsCold(benchmark::State& state) {
    auto map = CrowdedBoard(false);
    NumNode* a = map->NodeList[0];
    NumNode* b = map->NodeList[1];
    size_t i = 0;
    for (auto _ : state) {
        map->ChangeNodeNumber(a, b->Number(), false);  // a change clears the cache
        NodeVector* list = map->GetNeighbors(map->NodeList[i++ % map->NodeList.size()]->Index);
        benchmark::DoNotOptimize(list->size());
    }
}
BENCHMARK(BM_GetNeighborsCold);

void BM_GetNeighborsWarm(benchmark::State& state) {
    auto map = CrowdedBoard(false);
    for (NumNode* n : map->NodeList) map->PreWarmNode(n->Index);
    size_t i = 0;
    for (auto _ : state) {
        NodeVector* list = map->GetNeighbors(map->NodeList[i++ % map->NodeList.size()]->Index);
        benchmark::DoNotOptimize(list->size());
    }
}
BENCHMARK(BM_GetNeighborsWarm);

// The whole grid searched after a change (no pair anywhere: the worst case), and with one pair at the end.
void BM_ShowTip(benchmark::State& state) {
    auto map = CrowdedBoard(state.range(0) == 1);
    NumNode* a = map->NodeList[0];
    for (auto _ : state) {
        map->ChangeNodeNumber(a, a->Number(), false);
        benchmark::DoNotOptimize(map->ShowTip());
    }
    state.SetLabel(state.range(0) == 1 ? "pair in the top row" : "no pair");
}
BENCHMARK(BM_ShowTip)->Arg(0)->Arg(1);

}  // namespace
