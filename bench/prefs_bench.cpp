// Preference store costs on SQLite: one persisted SetValue (commits amortised over many writes, as a frame
// rarely writes more than a few values) and the end-of-frame commit of a frame that changed 100 values.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SqlitePrefsStore.h"
#include "foundation/PrefsValue.h"

namespace fs = std::filesystem;

namespace {

// A fresh database in its own temp folder, installed as the current store for the benchmark's life.
class BenchStore {
  public:
    BenchStore() {
        std::string tmpl = (fs::temp_directory_path() / "tenfold-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) return;
        _dir = tmpl;
        auto store = engine::SqlitePrefsStore::Open((_dir / "prefs.db").string());
        _store = store.get();
        _previous = engine::PrefsStore::Install(std::move(store));
    }
    ~BenchStore() {
        engine::PrefsStore::Install(std::move(_previous));
        if (!_dir.empty()) fs::remove_all(_dir);
    }
    engine::SqlitePrefsStore* get() const { return _store; }

  private:
    fs::path _dir;
    engine::SqlitePrefsStore* _store = nullptr;
    std::unique_ptr<engine::PrefsStore> _previous;
};

void BM_PrefsIntSetValue(benchmark::State& state) {
    BenchStore bench;
    if (!bench.get()) return state.SkipWithError("no database");
    const int writesPerCommit = static_cast<int>(state.range(0));
    PrefsInt value("bench.score", 0);
    int n = 0;
    for (auto _ : state) {
        value.SetValue(n);
        if (++n % writesPerCommit == 0) bench.get()->EndFrame();
    }
    bench.get()->EndFrame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsIntSetValue)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EndFrameCommit100Values(benchmark::State& state) {
    BenchStore bench;
    if (!bench.get()) return state.SkipWithError("no database");
    std::vector<std::unique_ptr<PrefsInt>> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(std::make_unique<PrefsInt>("bench.v" + std::to_string(i), 0));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        for (auto& v : values) v->SetValue(frame);
        state.ResumeTiming();
        bench.get()->EndFrame();
    }
}
BENCHMARK(BM_EndFrameCommit100Values)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The whole frame as the game pays it: 100 writes and their commit.
void BM_Frame100WritesAndCommit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.get()) return state.SkipWithError("no database");
    std::vector<std::unique_ptr<PrefsInt>> values;
    for (int i = 0; i < 100; ++i)
        values.push_back(std::make_unique<PrefsInt>("bench.v" + std::to_string(i), 0));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (auto& v : values) v->SetValue(frame);
        bench.get()->EndFrame();
    }
}
BENCHMARK(BM_Frame100WritesAndCommit)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
