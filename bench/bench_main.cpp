// The benchmark program's entry: the benchmarks run inside one game context, as the game's frames do. It
// is built before anything a benchmark keeps for the whole program, so it goes after all of that.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "BenchDir.h"
#include "app/GameContext.h"

int main(int argc, char** argv) {
    static GameContext run;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The games the benchmarks keep for the whole program hold scene objects whose teardown would run after
    // process-wide state they use has gone (statics end in no fixed order against them). The figures are
    // printed and nothing is left to save, so the program ends here without running those destructors,
    // once the benchmarks' own folders are gone.
    RemoveBenchDirs();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
