// The benchmark program's entry: the benchmarks run inside one game context, as the game's frames do. It
// is built before anything a benchmark keeps for the whole program, so it goes after all of that.
#include <benchmark/benchmark.h>

#include "app/GameContext.h"

int main(int argc, char** argv) {
    static GameContext run;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
