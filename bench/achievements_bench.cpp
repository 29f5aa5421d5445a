// The cost an achievement trigger adds to a move: a new player's merge reported with all 34 achievements of
// the table loaded and none of them completing, counters and states written to the buffered store as the
// game does after every trigger (the disk commit at the end of the frame is not part of it). The counters
// start again from a fresh store every few merges, so the first achievement ("10 pairs") never completes
// and every trigger walks the whole uncompleted list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/platform/MemoryPrefsStore.h"
#include "foundation/GameTypes.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "meta/AchieveManager.h"

namespace {

void BM_AchievementMergeTrigger_All34Loaded(benchmark::State& state) {
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    ConfigManger::Instance().Initialize();
    AchieveManager& achievements = AchieveManager::Instance();
    constexpr int kMergesPerStart = 9;
    for (auto _ : state) {
        engine::PrefsStore::Current().DeleteAll();
        achievements.Initialize();
        if (achievements.UncompletedList().size() != 34)
            return state.SkipWithError("the achievement table does not have 34 rows");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMergesPerStart; ++i)
            achievements.TriggerEnter(AchievementType::TotalMerge, {static_cast<int>(EGameMode::Classic)});
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / kMergesPerStart);
    }
    if (!achievements.CompletedList().empty()) state.SkipWithError("an achievement completed during the run");
}
BENCHMARK(BM_AchievementMergeTrigger_All34Loaded)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
