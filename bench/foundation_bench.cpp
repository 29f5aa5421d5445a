// Event bus and scheduler costs: a send to ten listeners, and a frame of the scheduler holding 1,000 entries.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Time.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"

namespace {

struct Sink {
    long total = 0;
    void OnScore(int v) { total += v; }
};

void BM_SendMessageTenListeners(benchmark::State& state) {
    MessageCenter::Clear();
    Sink sinks[10];
    for (auto& s : sinks)
        MessageCenter::AddListener(MessageID::MAP_SCORE_CHANGE, Callback<int>(&s, &Sink::OnScore));
    int v = 0;
    for (auto _ : state) {
        MessageCenter::SendMessage(MessageID::MAP_SCORE_CHANGE, ++v);
    }
    benchmark::DoNotOptimize(sinks[9].total);
    MessageCenter::Clear();
}
BENCHMARK(BM_SendMessageTenListeners);

// 1,000 entries of the kinds the game holds: mostly pending timers and frame delays, a few due every frame.
void BM_SchedulerUpdateThousandEntries(benchmark::State& state) {
    Scheduler& s = Scheduler::Instance();
    s.Clear();
    engine::Time::Reset();
    long calls = 0;
    int owner = 0;
    for (int i = 0; i < 500; ++i)
        s.AddTimer(1e6f + i, false, OnScheduler(&owner, "t" + std::to_string(i), [&] { ++calls; }));
    for (int i = 0; i < 490; ++i)
        s.AddFrame(1000000000u, false, OnScheduler(&owner, "f" + std::to_string(i), [&] { ++calls; }));
    for (int i = 0; i < 10; ++i)
        s.AddFrame(1, true, OnScheduler(&owner, "loop" + std::to_string(i), [&] { ++calls; }));
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        s.Update();
    }
    benchmark::DoNotOptimize(calls);
    s.Clear();
    engine::Time::Reset();
}
BENCHMARK(BM_SchedulerUpdateThousandEntries);

}  // namespace
