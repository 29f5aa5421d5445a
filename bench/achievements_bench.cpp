// The cost an achievement trigger adds to a move: a new player's merge reported with all 34 achievements of
// the table loaded and none of them completing, counters and states written to the store as the game does
// after every trigger. The counters start again from a fresh store every few merges, so the first
// achievement ("10 pairs") never completes and every trigger walks the whole uncompleted list. Two stores:
// the in-memory one (the trigger's own work, no commit), and the player's SQLite database with the frame's
// commit after each merge (one merge a frame, as a player plays).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "foundation/GameTypes.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "meta/AchieveManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMergesPerStart = 9;

// Times kMergesPerStart merges of a fresh start per iteration; endFrame runs after each merge, inside the
// time.
template <class EndFrame>
void MergeTriggers(benchmark::State& state, EndFrame endFrame) {
    Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
    ConfigManger::Instance().Initialize();
    AchieveManager& achievements = AchieveManager::Instance();
    for (auto _ : state) {
        engine::PrefsStore::Current().DeleteAll();
        engine::PrefsStore::Current().EndFrame();
        achievements.Initialize();
        if (achievements.UncompletedList().size() != 34)
            return state.SkipWithError("the achievement table does not have 34 rows");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMergesPerStart; ++i) {
            achievements.TriggerEnter(AchievementType::TotalMerge, {static_cast<int>(EGameMode::Classic)});
            endFrame();
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / kMergesPerStart);
    }
    if (!achievements.CompletedList().empty()) state.SkipWithError("an achievement completed during the run");
}

void BM_AchievementMergeTrigger_All34Loaded(benchmark::State& state) {
    engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
    MergeTriggers(state, [] {});
}
BENCHMARK(BM_AchievementMergeTrigger_All34Loaded)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AchievementMergeTrigger_All34Loaded_SqliteStoreWithFrameCommit(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "tenfold-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return state.SkipWithError("no temp folder");
    {
        std::unique_ptr<engine::SqlitePrefsStore> opened =
            engine::SqlitePrefsStore::Open((fs::path(dir) / "prefs.db").string());
        if (!opened) return state.SkipWithError("no database");
        engine::SqlitePrefsStore* store = opened.get();
        std::unique_ptr<engine::PrefsStore> previous = engine::PrefsStore::Install(std::move(opened));
        MergeTriggers(state, [store] { store->EndFrame(); });
        engine::PrefsStore::Install(std::move(previous));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_AchievementMergeTrigger_All34Loaded_SqliteStoreWithFrameCommit)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
