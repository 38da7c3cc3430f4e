// A benchmark program for the self-test of scripts/bench: one benchmark
// that measures (once), one that reports an error.

#include <benchmark/benchmark.h>

namespace {

void BM_Counts(benchmark::State& state)
{
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++count);
}
BENCHMARK(BM_Counts)->Iterations(1);

void BM_Fails(benchmark::State& state) { state.SkipWithError("the fixture fails on purpose"); }
BENCHMARK(BM_Fails);

}   // namespace

BENCHMARK_MAIN();
