// Screen benchmarks: one main-menu frame at 720x1280 on the software renderer, the row view of 2,000 rows
// of nine cells scrolled one row per frame, and start-up to the first menu frame headless with the peak
// resident memory of that run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppResources.h"
#include "app/GameLoop.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/MemoryPrefsStore.h"
#include "engine/platform/PrefsStore.h"
#include "engine/platform/Time.h"
#include "engine/template/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/LoadingManager.h"
#include "gameplay/view/UIDynamic.h"

namespace {

AppOptions BenchOptions() {
    AppOptions o;
    o.headless = true;
    o.resourceDir = TENFOLD_SOURCE_RESOURCES;
    o.lang = "en";
    o.dataDir = o.configDir = (std::filesystem::temp_directory_path() / "tenfold-bench").string();
    return o;
}

struct Game {
    engine::HeadlessHost host;
    AppOptions options = BenchOptions();
    int startFrames = 0;
    double startExclMinMs = 0;  // the work plus the first menu frame, without the frames that only wait
    double startMs = 0;
    double workMs = -1;  // until the theme scene is in and the loading screen only waits for its minimum
    bool reachedMenu = false;
    static constexpr int kMaxStartFrames = 3000;
    Game() {
        engine::PrefsStore::Install(std::make_unique<engine::MemoryPrefsStore>());
        LoadGameResources(options);
        auto t0 = std::chrono::steady_clock::now();
        StartGame(host, options);
        double lastFrameMs = 0;
        // Bounded: a start-up that never reaches the menu is reported, not waited for.
        for (int frame = 0; frame < kMaxStartFrames; ++frame) {
            auto f0 = std::chrono::steady_clock::now();
            if (!host.Frame()) break;
            auto f1 = std::chrono::steady_clock::now();
            lastFrameMs = std::chrono::duration<double, std::milli>(f1 - f0).count();
            ++startFrames;
            LoadingManager* loading = LoadingManager::Instance();
            if (workMs < 0 && loading && loading->LogicComplete())
                workMs = std::chrono::duration<double, std::milli>(f1 - t0).count();
            UIManager* ui = UIManager::Instance();
            if (ui && ui->IsTheUIShowing("MenuUI") && !ui->IsTheUIShowing("LoadingUI")) {
                reachedMenu = true;
                break;
            }
        }
        startMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        startExclMinMs = workMs + lastFrameMs;
    }
};

Game& SharedGame() {
    static Game game;
    return game;
}

void BM_StartupToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SharedGame().startFrames);
    Game& g = SharedGame();
    if (!g.reachedMenu) state.SkipWithError("the menu never showed (run this benchmark in its own process)");
    state.counters["startup_ms"] = g.startMs;
    state.counters["startup_excl_min_ms"] = g.startExclMinMs;
    state.counters["frames"] = g.startFrames;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = ru.ru_maxrss / 1024.0;
}
BENCHMARK(BM_StartupToFirstMenuFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MenuFrame720x1280(benchmark::State& state) {
    Game& g = SharedGame();
    for (auto _ : state) g.host.Frame();
}
BENCHMARK(BM_MenuFrame720x1280)->Unit(benchmark::kMillisecond);

void BM_RowViewScrollOneRowPerFrame(benchmark::State& state) {
    engine::HeadlessHost host(engine::HeadlessConfig{720, 1280, false});
    engine::World& world = host.world();
    world.MakeCurrent();
    engine::Node* canvas = world.CreateScene("B")->CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* view = canvas->CreateChild("Scroll View");
    view->rect().SetSizeDelta({540, 900});
    engine::Node* viewport = view->CreateChild("Viewport");
    viewport->rect().Stretch();
    engine::Node* content = viewport->CreateChild("Content");
    content->rect().SetAnchors({0, 1}, {0, 1});
    content->rect().SetPivot({0, 1});
    auto cell = engine::TemplateLoader::FromString(
        R"({"name":"Cell","rect":{"size":[60,60]},"components":[{"type":"Image"},
           {"type":"Text","text":"7","fontSize":34}]})",
        "cell");
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->movementType = engine::MovementType::Clamped;
    auto* rows = view->AddComponent<UIDynamic>();
    rows->maxPerLine = 9;
    rows->cellWidth = rows->cellHeight = 60;
    rows->viewCount = 900 / 60 + 4;
    rows->scrollRect = scroll;
    rows->content = content;
    rows->goItemTemplate = cell.get();
    int binds = 0;
    rows->UpdateItem = [&](engine::Node*, int) { ++binds; };
    rows->Init(2000 * 9);
    host.Frame();
    float y = 0;
    for (auto _ : state) {
        y += 60;
        if (y > rows->MaxAnchorPos) y = 0;
        content->rect().SetAnchoredPosition({0, y});
        host.Frame();
    }
    state.counters["views"] = static_cast<double>(rows->useList().size() + rows->unUseItem.size());
    state.counters["binds_per_frame"] = benchmark::Counter(binds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowViewScrollOneRowPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
