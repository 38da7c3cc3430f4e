// Cost of the number type: text in and out, and the four operations.

#include "platform/BigNumber.h"

#include <benchmark/benchmark.h>

namespace {

// Built once at load time, outside every timed loop, so the benchmarks measure only the conversion
// or operation and not this division.
const BigNumber kThird = BigNumber(1) / BigNumber(3);
// A long operand parsed once from fifty decimals, so the arithmetic benchmarks work on a value
// with many digits.
const BigNumber kPi = BigNumber::fromString(QStringLiteral("3.14159265358979323846264338327950288419716939937510"));

void BM_ToString77Digits(benchmark::State& state)
{
    // DoNotOptimize keeps each result alive, so the compiler cannot drop a call whose value is
    // unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(kThird.toString(10));
}
BENCHMARK(BM_ToString77Digits);

void BM_ToStringHex(benchmark::State& state)
{
    // Parsed before the loop, so only the base-16 output is timed.
    const BigNumber v = BigNumber::fromString(QStringLiteral("123456789012345678901234567890"));
    for (auto _ : state)
        benchmark::DoNotOptimize(v.toString(16));
}
BENCHMARK(BM_ToStringHex);

void BM_FromString(benchmark::State& state)
{
    // The text has both a whole part and a fraction.
    const QString text = QStringLiteral("1234567.891011121314151617");
    for (auto _ : state)
        benchmark::DoNotOptimize(BigNumber::fromString(text, 10));
}
BENCHMARK(BM_FromString);

void BM_Add(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kThird + kPi);
}
BENCHMARK(BM_Add);

void BM_Subtract(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kThird - kPi);
}
BENCHMARK(BM_Subtract);

void BM_Multiply(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kThird * kPi);
}
BENCHMARK(BM_Multiply);

void BM_Divide(benchmark::State& state)
{
    // Pi is the dividend, so the divisor is the nonzero one third.
    for (auto _ : state)
        benchmark::DoNotOptimize(kPi / kThird);
}
BENCHMARK(BM_Divide);

}   // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
