// One press of the button, as its handler does it: two texts read, the
// relative error |G - R| / R * 100 and the absolute error |G - R| computed with
// the checked operations (ReadAndComputeErrors), and each result field given
// its value (the shown text read back, a new picture written). And the unit of all the
// core's arithmetic, one checked operation, against the compiler's own x87
// multiply.
#include <benchmark/benchmark.h>

#include "app/core/extended_ops.h"
#include "bench/corpus.h"

namespace {

void BM_Press(benchmark::State& state) {
    static const std::string failure = CheckPressCases();
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const std::vector<PressCase>& presses = PressCases();
    PressTexts fields;
    for (auto _ : state) {
        for (const PressCase& press : presses) {
            Press(press, fields);
            benchmark::DoNotOptimize(fields.relative.data());
            benchmark::DoNotOptimize(fields.absolute.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["presses"] = static_cast<double>(presses.size());
}

// A chain of checked multiplications. An inexact product leaves the precision
// flag set, and the next operation's fnclex then has flags to clear; an exact
// one (by 1) leaves none.
void BM_CheckedMultiply(benchmark::State& state) {
    Extended factor = state.range(0) != 0 ? 1.0000001L : 1.0L;
    benchmark::DoNotOptimize(factor);
    Extended product = 1.5L;
    for (auto _ : state) {
        product = Multiply(product, factor);
        benchmark::DoNotOptimize(product);
    }
    state.counters["ops"] = 1;
}

// The same chain with the compiler's unchecked x87 multiply (fld, fmul, fstp).
void BM_PlainMultiply(benchmark::State& state) {
    Extended factor = 1.0000001L;
    benchmark::DoNotOptimize(factor);
    Extended product = 1.5L;
    for (auto _ : state) {
        product = product * factor;
        benchmark::DoNotOptimize(product);
    }
    state.counters["ops"] = 1;
}

}  // namespace

BENCHMARK(BM_Press);
BENCHMARK(BM_CheckedMultiply)->ArgName("inexact")->Arg(1)->Arg(0);
BENCHMARK(BM_PlainMultiply);
