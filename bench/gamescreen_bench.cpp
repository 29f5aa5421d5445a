// Game screen benchmarks on the real game, headless with the software renderer at 720x1280: a fresh board of
// 180 rows scrolled continuously while pairs in sight are merged with their effects, what opens over the
// board tapped away after a second (update plus render per frame: median, 99th percentile and worst), and the
// frames from a tap's pointer-down to the highlighted cell, with the rows still and while they slide (with
// the taps that missed their digit).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "VisiblePair.h"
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
#include "engine/ui/Text.h"
#include "foundation/ObjectPool.h"
#include "foundation/Random.h"
#include "foundation/ui/FullScreenMask.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/GuideManager.h"
#include "gameplay/input/SelectHandler.h"
#include "gameplay/view/BoardScene.h"
#include "gameplay/view/NumItem.h"
#include "gameplay/view/UIDynamic.h"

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
        options.dataDir = options.configDir = BenchDir("tenfold-bench-game").string();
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
        // A fresh folder is a first launch; this run starts at the menu, without the tutorial.
        GuideManager::PlayFirstLaunchTutorial = false;
        StartGame(host, options);
        for (int i = 0; i < 400; ++i) {
            host.Frame();
            UIManager* ui = UIManager::Instance();
            if (ui && ui->IsTheUIShowing("MenuUI") && !ui->IsTheUIShowing("LoadingUI")) break;
        }
        // Play as a returning player does: the Easy explanation of the first entry was read long ago.
        GuideManager::Instance().SetEasyModeGuideFinish();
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
    bool MergeVisiblePair() { return ::MergeVisiblePair(*map); }
};

// The processor time this thread has used, in milliseconds.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

PlayingGame& Game() {
    static PlayingGame g;
    return g;
}

void BM_GameScreen180RowsScrollAndMerge(benchmark::State& state) {
    PlayingGame& g = Game();
    g.NewBoard();  // every run plays its own board from the top
    std::vector<double> ms, cpuMs;
    ms.reserve(4096);
    cpuMs.reserve(4096);
    float pos = 1.0f, step = -0.004f;
    int frame = 0, merges = 0, dismissed = 0;
    std::map<std::string, int> shownSince;
    UIManager* ui = UIManager::Instance();
    for (auto _ : state) {
        pos += step;
        if (pos < 0 || pos > 1) step = -step;
        g.scroll->SetVerticalNormalizedPosition(std::clamp(pos, 0.0f, 1.0f));
        // What opens over the board (an achievement's reward box, its banner) is tapped away after a
        // second, as a player does; its opening and closing frames are measured with the rest.
        for (const std::string& name : std::vector<std::string>(ui->ShowingViews())) {
            if (name == "GameUI") continue;
            auto [it, isNew] = shownSince.try_emplace(name, frame);
            if (!isNew && frame - it->second >= 60) {
                ui->CloseGameUI(name);
                shownSince.erase(it);
                ++dismissed;
            }
        }
        const double cpu0 = ThreadCpuMs();
        auto t0 = std::chrono::steady_clock::now();
        // The tap that merges belongs to the frame it lands in.
        if (++frame % 6 == 0 && g.MergeVisiblePair()) ++merges;
        g.host.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpuMs.push_back(ThreadCpuMs() - cpu0);
    }
    // By the wall clock and by this thread's processor time (which leaves out the time other programs on a
    // busy machine hold the core).
    for (auto* list : {&ms, &cpuMs}) {
        std::sort(list->begin(), list->end());
        const std::string unit = list == &ms ? "_ms" : "_cpu_ms";
        state.counters["median" + unit] = (*list)[list->size() / 2];
        state.counters["p99" + unit] = (*list)[std::min(list->size() - 1, list->size() * 99 / 100)];
        state.counters["worst" + unit] = list->back();
    }
    state.counters["visible_merges"] = merges;
    state.counters["dialogs_dismissed"] = dismissed;
    state.counters["rows"] = static_cast<double>(g.map->NodeList.size()) / 9.0;
}
BENCHMARK(BM_GameScreen180RowsScrollAndMerge)->Iterations(1200)->Unit(benchmark::kMillisecond);

// The game screen standing still: the frame in which the clock shows a new second against the still frames
// around it (median of each). Argument 1: the clock drawn from its characters' textures, as the game does;
// 0: each new time drawn as a texture of its own (how it was).
void BM_GameScreenStill_FrameWhereTheClockTicks(benchmark::State& state) {
    PlayingGame& g = Game();
    g.NewBoard();
    engine::Node* node = UIManager::Instance()->GetUITree("GameUI")->Find("Timer");
    auto* clock = node ? node->GetComponent<engine::Text>() : nullptr;
    if (!clock) return state.SkipWithError("no clock on the game screen");
    engine::Text::glyphRuns = state.range(0) != 0;
    std::vector<double> ticks, still;
    for (auto _ : state) {
        const std::string shown = clock->text();
        for (int frames = 0;; ++frames) {
            // A second is 60 frames: a clock that stops (the game paused under a dialog) ends the run.
            if (frames > 600) {
                state.SkipWithError("the clock stopped");
                break;
            }
            auto t0 = std::chrono::steady_clock::now();
            g.host.Frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (clock->text() != shown) {
                ticks.push_back(ms);
                state.SetIterationTime(ms / 1000.0);
                break;
            }
            still.push_back(ms);
        }
    }
    engine::Text::glyphRuns = true;
    if (ticks.empty()) return;
    std::sort(ticks.begin(), ticks.end());
    std::sort(still.begin(), still.end());
    state.counters["tick_median_ms"] = ticks[ticks.size() / 2];
    state.counters["still_median_ms"] = still.empty() ? 0 : still[still.size() / 2];
}
BENCHMARK(BM_GameScreenStill_FrameWhereTheClockTicks)
    ->ArgName("glyph_runs")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// Rows or the view still sliding (a row deletion waits, then moves the rows below; bringing a row into sight
// tweens the scroll view itself).
bool RowsMoving(PlayingGame& g) {
    for (auto& row : g.scroll->content->children())
        if (engine::Tween::IsTweening(row.get())) return true;
    return engine::Tween::IsTweening(g.scroll->content) || engine::Tween::IsTweening(g.scroll->node());
}

UIDynamic& RowView(PlayingGame& g) {
    return *g.host.world().Find("/Map_Classic/Scroll View")->GetComponent<UIDynamic>();
}

// A digit whose whole row is in sight, at random: what a player looks at and taps.
NumNode* RandomDigitInSight(PlayingGame& g) {
    UIDynamic& rows = RowView(g);
    const float top = g.scroll->content->rect().anchoredPosition().y;
    const float bottom = top + g.scroll->viewport->rect().size().y;
    std::vector<NumNode*> inSight;
    for (NumNode* n : g.map->NodeList) {
        const float rowTop = rows.LineStep() * static_cast<float>(n->Index.x);
        if (n->IsActive() && rowTop >= top && rowTop + rows.cellHeight <= bottom) inSight.push_back(n);
    }
    return inSight.empty() ? nullptr
                           : inSight[static_cast<size_t>(Random::Range(0, static_cast<int>(inSight.size())))];
}

// Where the player sees the digit: the middle of its place in the rows, as the rows stand now.
engine::Vec2 ScreenPointOf(PlayingGame& g, NumNode* n) {
    UIDynamic& rows = RowView(g);
    const engine::Vec2 at = rows.PositionOf(NodeIndex::SwitchIndex(n->Index));
    const engine::Vec2 world =
        g.scroll->content->LocalToWorld({at.x + rows.cellWidth / 2, at.y - rows.cellHeight / 2});
    return g.host.world().WorldToScreen(world);
}

bool TouchesHeld() {
    return FullScreenMask::Instance() && FullScreenMask::Instance()->IsEnabled();
}

struct TapCounts {
    double frames = 0;
    int taps = 0, missed = 0, whileMoving = 0;
    void Report(benchmark::State& state) const {
        state.counters["taps"] = taps + missed;
        state.counters["missed_taps"] = missed;
        state.counters["taps_while_moving"] = whileMoving;
        state.counters["frames_to_highlight"] = taps ? frames / taps : -1;
    }
};

// A quick tap on the digit's place; then frames until its cell shows it selected (at most 10). A tap that
// never highlights its digit (it reached no cell, or another digit's) is counted apart, not averaged in as
// the frame cap. The selection is dropped afterwards for the next tap.
void TapDigit(PlayingGame& g, NumNode* target, TapCounts& counts, bool viewGliding = false) {
    if (viewGliding || RowsMoving(g)) ++counts.whileMoving;
    const engine::Vec2 p = ScreenPointOf(g, target);
    g.host.PointerDown(p.x, p.y);
    g.host.PointerUp(p.x, p.y);
    auto highlighted = [target] {
        engine::Node* bg = target->Item ? NumItemNode(target->Item)->Find("BG") : nullptr;
        return target->IsSelected() && bg && bg->activeInHierarchy();
    };
    int n = 0;
    do {
        g.host.Frame();
        ++n;
    } while (!highlighted() && n < 10);
    if (highlighted()) {
        counts.frames += n;
        ++counts.taps;
    } else {
        ++counts.missed;
    }
    if (SelectHandler* select = SelectHandler::Instance()) select->ClearSelectList();
    g.host.Frame();
}

// Play before a tap: the view jumps to a random place, a row in sight is crossed out (the rows below wait,
// then slide up, and touches are held meanwhile) and the player flings the board towards its top while
// touches are held. Returns the fling's step, to go on gliding with.
float CrossOutARowAndFling(PlayingGame& g) {
    if (g.map->NodeList.size() < 9 * 60) g.NewBoard();
    g.scroll->SetVerticalNormalizedPosition(static_cast<float>(Random::Range(100, 1001)) / 1000.0f);
    for (int i = 0; i < 5 || (RowsMoving(g) && i < 600); ++i) g.host.Frame();
    NumNode* pick = RandomDigitInSight(g);
    if (!pick) return 0;
    const int row = pick->Index.x;
    for (int col = 0; col < 9; ++col) {
        const size_t at = static_cast<size_t>(9 * row + col);
        if (at < g.map->NodeList.size() && g.map->NodeList[at]->IsActive())
            g.map->SetNodeActive(NodeIndex(row, col), false);
    }
    const float step = 0.0004f * static_cast<float>(Random::Range(1, 6));
    for (int i = 0; i < 120 && TouchesHeld(); ++i) {
        g.scroll->SetVerticalNormalizedPosition(
            std::min(g.scroll->verticalNormalizedPosition() + step, 1.0f));
        g.host.Frame();
    }
    return step;
}

// Taps on random digits in sight with nothing moving, each after a jump to a random place of the board and,
// every tenth, after the play above; once the rows, the view and the touch hold have all come to rest.
void BM_TapToHighlightedCell(benchmark::State& state) {
    PlayingGame& g = Game();
    TapCounts counts;
    int round = 0;
    for (auto _ : state) {
        if (round++ % 10 == 0) CrossOutARowAndFling(g);
        g.scroll->SetVerticalNormalizedPosition(static_cast<float>(Random::Range(0, 1001)) / 1000.0f);
        for (int i = 0; i < 5 || ((RowsMoving(g) || TouchesHeld()) && i < 600); ++i) g.host.Frame();
        if (NumNode* target = RandomDigitInSight(g)) TapDigit(g, target, counts);
    }
    counts.Report(state);
}
BENCHMARK(BM_TapToHighlightedCell)->Iterations(200)->Unit(benchmark::kMillisecond);

// Taps while rows slide: after the play above, from the first frame touches are taken again, four taps in a
// row with the rows finishing their slide and the board still gliding under the finger.
void BM_TapToHighlightedCellWhileRowsSlide(benchmark::State& state) {
    PlayingGame& g = Game();
    TapCounts counts;
    for (auto _ : state) {
        const float step = CrossOutARowAndFling(g);
        for (int tap = 0; tap < 4; ++tap) {
            const float before = g.scroll->content->rect().anchoredPosition().y;
            g.scroll->SetVerticalNormalizedPosition(
                std::min(g.scroll->verticalNormalizedPosition() + step, 1.0f));
            const bool gliding = g.scroll->content->rect().anchoredPosition().y != before;
            if (NumNode* target = RandomDigitInSight(g)) TapDigit(g, target, counts, gliding);
        }
    }
    counts.Report(state);
}
BENCHMARK(BM_TapToHighlightedCellWhileRowsSlide)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
