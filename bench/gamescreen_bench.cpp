// Game screen benchmarks on the real game, headless with the software renderer at 720x1280: a fresh board of
// 180 rows scrolled continuously while pairs in sight are merged with their effects (update plus render per
// frame: median, 99th percentile and worst), and the frames from a tap's pointer-down to the highlighted
// cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "board/LevelManager.h"
#include "board/Map_Classic.h"
#include "board/Map_Endless.h"
#include "board/NumNode.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/SqlitePrefsStore.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/ObjectPool.h"
#include "foundation/Random.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/NumItem.h"

namespace {

struct PlayingGame {
    engine::HeadlessHost host;
    AppOptions options;
    Map_Endless* map = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::SqlitePrefsStore* sqlite = nullptr;
    // onDisk: the game's own SQLite store in a fresh folder, else the in-memory one.
    explicit PlayingGame(bool onDisk = false) {
        options.headless = true;
        options.resourceDir = TENFOLD_SOURCE_RESOURCES;
        options.lang = "en";
        options.dataDir = options.configDir =
            (std::filesystem::temp_directory_path() / "tenfold-bench-game").string();
        std::filesystem::remove_all(options.dataDir);
        std::filesystem::create_directories(options.dataDir);
        std::unique_ptr<engine::SqlitePrefsStore> disk;
        if (onDisk) disk = engine::SqlitePrefsStore::Open(options.dataDir + "/prefs.db");
        sqlite = disk.get();
        if (disk)
            engine::PrefsStore::Install(std::move(disk));
        else
            engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
        LoadGameResources(options);
        Random::Seed(3);
        StartGame(host, options);
        for (int i = 0; i < 400; ++i) {
            host.Frame();
            UIManager* ui = UIManager::Instance();
            if (ui && ui->IsTheUIShowing("MenuUI") && !ui->IsTheUIShowing("LoadingUI")) break;
        }
        GameManager::Instance().SetGameMode(EGameMode::Easy);
        NewBoard();
    }
    // An Easy board of 180 rows of random digits (Classic row colours and the same row view), at the top.
    void NewBoard() {
        std::vector<int> nums(180 * 9);
        for (int& n : nums) n = Random::Range(1, 10);
        LevelManager::Instance().ResetCurMapFixed(nums);
        LevelManager::Instance().LevelStart();
        UIManager* ui = UIManager::Instance();
        for (int i = 0; i < 30; ++i) {
            for (std::string name : std::vector<std::string>(ui->ShowingViews()))
                if (name != "GameUI") ui->CloseGameUI(name);
            host.Frame();
        }
        map = dynamic_cast<Map_Endless*>(LevelManager::Instance().CurMap);
        auto* rows = host.world().Find("/Map_Classic/Scroll View")->GetComponent<BoardRowView>();
        scroll = rows->Scroll();
    }
    // A pair the player can see: both cells have their views on screen.
    bool MergeVisiblePair() {
        for (NumNode* n : map->NodeList) {
            if (!n->IsActive() || !n->Item) continue;
            NodeVector* near = map->GetNeighborList(n->Index);
            NumNode* partner = nullptr;
            for (NumNode* q : *near)
                if (!partner && q->IsActive() && q->Item && map->Judge(n, q)) partner = q;
            Extend::Pool::ObjectPool::Recycle<NodeVector>(near);
            if (partner) {
                map->Merge(n, partner);
                return true;
            }
        }
        return false;
    }
};

PlayingGame& Game() {
    static PlayingGame g;
    return g;
}

void BM_GameScreen180RowsScrollAndMerge(benchmark::State& state) {
    PlayingGame& g = Game();
    g.NewBoard();  // every run plays its own board from the top
    std::vector<double> ms;
    ms.reserve(4096);
    float pos = 1.0f, step = -0.004f;
    int frame = 0, merges = 0;
    for (auto _ : state) {
        pos += step;
        if (pos < 0 || pos > 1) step = -step;
        g.scroll->SetVerticalNormalizedPosition(std::clamp(pos, 0.0f, 1.0f));
        auto t0 = std::chrono::steady_clock::now();
        // The tap that merges belongs to the frame it lands in.
        if (++frame % 6 == 0 && g.MergeVisiblePair()) ++merges;
        g.host.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
    state.counters["visible_merges"] = merges;
    state.counters["rows"] = static_cast<double>(g.map->NodeList.size()) / 9.0;
}
BENCHMARK(BM_GameScreen180RowsScrollAndMerge)->Iterations(1200)->Unit(benchmark::kMillisecond);

// Moves on a fresh 180-row board with the game's SQLite store: the end-of-frame commit of each frame (a move
// every sixth), the log each move writes, and the largest the log file grows.
void BM_MovesOn180RowBoard_StoreCommitAndLog(benchmark::State& state) {
    static PlayingGame g(true);
    if (!g.sqlite) return state.SkipWithError("no database");
    g.NewBoard();
    g.sqlite->EndFrame();
    const std::string wal = g.sqlite->Path() + "-wal";
    std::vector<double> commits;
    uint64_t logBytes = 0;
    uintmax_t largestLog = 0;
    int moves = 0, frame = 0;
    for (auto _ : state) {
        const bool move = ++frame % 6 == 0 && g.MergeVisiblePair();
        g.host.Frame();
        const uint64_t before = g.sqlite->LogBytesWritten();
        auto t0 = std::chrono::steady_clock::now();
        g.sqlite->EndFrame();
        commits.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (move) {
            ++moves;
            logBytes += g.sqlite->LogBytesWritten() - before;
        }
        std::error_code ec;
        largestLog = std::max(largestLog, std::filesystem::file_size(wal, ec));
    }
    std::sort(commits.begin(), commits.end());
    state.counters["commit_median_ms"] = commits[commits.size() / 2];
    state.counters["commit_p99_ms"] = commits[commits.size() * 99 / 100];
    state.counters["commit_worst_ms"] = commits.back();
    state.counters["log_bytes_per_move"] = moves ? static_cast<double>(logBytes) / moves : 0;
    state.counters["largest_log_KB"] = static_cast<double>(largestLog) / 1024.0;
    state.counters["moves"] = moves;
}
BENCHMARK(BM_MovesOn180RowBoard_StoreCommitAndLog)->Iterations(1800)->Unit(benchmark::kMillisecond);

// Rows or the view still sliding after the merges of the scroll benchmark (row deletion waits, then moves
// them): a tap aimed at a moving cell lands on another one, which says nothing about input latency.
bool RowsMoving(PlayingGame& g) {
    for (auto& row : g.scroll->content->children())
        if (engine::Tween::IsTweening(row.get())) return true;
    // Bringing a row into sight tweens the scroll view itself.
    return engine::Tween::IsTweening(g.scroll->content) || engine::Tween::IsTweening(g.scroll->node());
}

void BM_TapToHighlightedCell(benchmark::State& state) {
    PlayingGame& g = Game();
    g.scroll->SetVerticalNormalizedPosition(1.0f);
    for (int i = 0; i < 40 || (RowsMoving(g) && i < 600); ++i) g.host.Frame();
    double frames = 0;
    int taps = 0, missed = 0;
    for (auto _ : state) {
        // An active cell on screen in the upper rows.
        NumNode* target = nullptr;
        for (NumNode* n : g.map->NodeList)
            if (n->IsActive() && n->Item && !n->IsSelected() && n->Index.x < 6) {
                target = n;
                break;
            }
        if (!target) break;
        engine::Node* cell = NumItemNode(target->Item);
        engine::Vec2 p = g.host.world().WorldToScreen(cell->WorldRect().Center());
        g.host.PointerDown(p.x, p.y);
        g.host.PointerUp(p.x, p.y);
        int n = 0;
        engine::Node* bg = cell->Find("BG");
        do {
            g.host.Frame();
            ++n;
        } while (!(bg && bg->activeInHierarchy()) && n < 10);
        // A tap that never highlighted its cell is counted apart, not averaged in as the frame cap.
        if (bg && bg->activeInHierarchy()) {
            frames += n;
            ++taps;
        } else {
            ++missed;
        }
        p = g.host.world().WorldToScreen(cell->WorldRect().Center());
        g.host.PointerDown(p.x, p.y);  // a second tap deselects for the next round
        g.host.PointerUp(p.x, p.y);
        g.host.Frame();
    }
    state.counters["frames_to_highlight"] = taps ? frames / taps : -1;
    state.counters["missed_taps"] = missed;
}
BENCHMARK(BM_TapToHighlightedCell)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
