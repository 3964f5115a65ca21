// FormatPicture(value, ResultPicture, separator) against snprintf("%.4Lf") and {fmt}'s
// "{:.4f}" on the value as a double, over the same 20,000 shuffled result
// values. One iteration is one whole pass.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fmt/format.h>

#include "bench/corpus.h"
#include "numtext/core/picture_format.h"

namespace {

bool Checked(benchmark::State& state) {
    static const std::string failure = [] {
        // The examples by group first, then the timed values.
        for (FormatGroup group : FormatGroups) {
            std::string failed = CheckFormatCases(group);
            if (!failed.empty()) return failed;
        }
        return CheckResultValues();
    }();
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return failure.empty();
}

void CountWork(benchmark::State& state) { state.counters["values"] = static_cast<double>(ResultValues().size()); }

void BM_Format_Ours(benchmark::State& state) {
    if (!Checked(state)) return;
    const std::vector<Extended>& values = ResultValues();
    for (auto _ : state) {
        for (Extended value : values) {
            std::u16string text = FormatPicture(value, ResultPicture, u'.');
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    CountWork(state);
}

void BM_Format_Snprintf(benchmark::State& state) {
    if (!Checked(state)) return;
    const std::vector<Extended>& values = ResultValues();
    for (auto _ : state) {
        for (Extended value : values) {
            char text[64];
            int length = std::snprintf(text, sizeof text, "%.4Lf", value);
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    CountWork(state);
}

// The doubles are converted before timing: fmt's side pays for no conversion.
void BM_Format_Fmt(benchmark::State& state) {
    if (!Checked(state)) return;
    const std::vector<double> values(ResultValues().begin(), ResultValues().end());
    for (auto _ : state) {
        for (double value : values) {
            char text[64];
            fmt::format_to_n_result<char*> end = fmt::format_to_n(text, sizeof text, "{:.4f}", value);
            benchmark::DoNotOptimize(end);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    CountWork(state);
}

}  // namespace

BENCHMARK(BM_Format_Ours);
BENCHMARK(BM_Format_Snprintf);
BENCHMARK(BM_Format_Fmt);
