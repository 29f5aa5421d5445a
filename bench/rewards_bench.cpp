// The cost board gifts add to a merge: a merge and its undo on a large board, with the game's board events
// installed, once with the gift check running (a game that still allows gifts, the chance not coming up, as
// on nineteen merges in twenty) and the analytics sink writing events.jsonl, once with neither.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchDir.h"
#include "board/LevelManager.h"
#include "board/MapCommands.h"
#include "board/Map_Classic.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "foundation/Resources.h"
#include "foundation/config/ConfigManger.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerData.h"
#include "meta/AchieveManager.h"
#include "meta/AnalyticsPlatform.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/GameBoardEvents.h"
#include "meta/NetworkCheck.h"
#include "meta/PropGiftManager.h"

namespace {

// A cell on screen, as the board's views are: only its position matters to the gift check.
struct StillCell : ICellView {
    BoardPoint at;
    void AnimateNumber(int) override {}
    BoardPoint AnchoredPosition() const override { return at; }
};

// Rows of digits with one pair in the middle of the last full row, whose merge leaves its row standing.
std::vector<int> Board(int rows) {
    std::vector<int> d;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 9; ++c) d.push_back(1 + (r * 4 + c * 2) % 8);
    d[d.size() - 5] = 7;
    d[d.size() - 4] = 3;
    return d;
}

struct GiftFixture {
    engine::World world;
    std::unique_ptr<Map_Classic> map;
    StillCell cells[2];
    std::filesystem::path events;
    int64_t chancesDrawn = 0;

    explicit GiftFixture(bool gifts) {
        engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
        NetworkCheck::ForceState(ENetworkForce::Online);
        Resources::SetRoot(TENFOLD_SOURCE_RESOURCES);
        ConfigManger::Instance().Initialize();
        AchieveManager::Instance().Initialize();
        PlayerData::Instance().Initialize();
        // The board's scrolling content, where gifts are placed.
        world.MakeCurrent();
        engine::Node* content = world.CreateScene("Board")->CreateRoot("Map_Classic");
        for (const char* name : {"Scroll View", "Viewport", "Content"}) content = content->CreateChild(name);
        content->rect().SetSizeDelta({648, 860});
        map = std::make_unique<Map_Classic>();
        map->Awake();
        map->Start();
        map->Init(Board(120), true);
        MapCmdManager::Instance().CurMap = map.get();
        LevelManager::Instance().GameMode = EGameMode::Classic;
        LevelManager::Instance().CurMap = map.get();
        GameManager::Instance().SetPlayState(true, false);
        InstallGameBoardEvents();
        const size_t n = map->NodeList.size();
        for (int i = 0; i < 2; ++i) {
            cells[i].at = {72.0f * static_cast<float>(3 + i), -60.0f * 119};
            map->NodeList[n - 5 + static_cast<size_t>(i)]->Item = &cells[i];
        }
        PropGiftManager& gift = PropGiftManager::Instance();
        if (gifts) {
            events = BenchDir("tenfold-bench-events") / "events.jsonl";
            GameAnalyticsManager::Instance().SetPlatform(
                std::make_unique<AnalyticsPlatform_EventsFile>(events.string()));
            gift.OnGameStart();
            gift.Random01 = [this] {  // the chance never comes up: the check runs in full
                ++chancesDrawn;
                return 1.0f;
            };
        } else {
            GameAnalyticsManager::Instance().SetPlatform(nullptr);
            gift.OnGameEnd(false);
        }
    }
    ~GiftFixture() {
        for (NumNode* n : map->NodeList) n->Item = nullptr;
        PropGiftManager::Instance().OnGameEnd(false);
        RemoveGameBoardEvents();
        GameAnalyticsManager::Instance().SetPlatform(nullptr);
        LevelManager::Instance().CurMap = nullptr;
        MapCmdManager::Instance().Clear();
        MapCmdManager::Instance().CurMap = nullptr;
        if (!events.empty()) std::filesystem::remove(events);
    }

    void MergeAndUndo() {
        const size_t n = map->NodeList.size();
        map->Merge(map->NodeList[n - 5], map->NodeList[n - 4]);
        map->Undo();
    }
};

void MergeAndUndo(benchmark::State& state, bool gifts) {
    GiftFixture f(gifts);
    if (gifts && !PropGiftManager::Instance().IsActive())
        state.SkipWithError("the gift check is not running");
    for (auto _ : state) f.MergeAndUndo();
    // One gift chance per merge shows the check ran to its draw every time.
    state.counters["gift_chances_per_merge"] =
        static_cast<double>(f.chancesDrawn) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

}  // namespace

static void BM_MergeAndUndo_GiftCheckAndAnalyticsSink(benchmark::State& state) {
    MergeAndUndo(state, true);
}
BENCHMARK(BM_MergeAndUndo_GiftCheckAndAnalyticsSink)->Unit(benchmark::kMicrosecond);

static void BM_MergeAndUndo_NoGiftsNoAnalytics(benchmark::State& state) {
    MergeAndUndo(state, false);
}
BENCHMARK(BM_MergeAndUndo_NoGiftsNoAnalytics)->Unit(benchmark::kMicrosecond);
