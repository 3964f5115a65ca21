// FormatPicture(value, ResultPicture) against snprintf("%.4Lf") on the same
// values, by group: typical results, tiny, huge and negative values.
#include <benchmark/benchmark.h>
#include <cstdio>

#include "bench/corpus.h"
#include "numtext/core/picture_format.h"

namespace {

FormatGroup GroupOf(const benchmark::State& state) { return FormatGroups[state.range(0)]; }

bool Checked(benchmark::State& state) {
    const std::string failure = CheckFormatCases(GroupOf(state));
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return failure.empty();
}

void BM_Format_Ours(benchmark::State& state) {
    if (!Checked(state)) return;
    const std::vector<FormatCase>& cases = FormatCases(GroupOf(state));
    for (auto _ : state) {
        for (const FormatCase& c : cases) {
            std::u16string text = FormatPicture(c.value, ResultPicture);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["values"] = static_cast<double>(cases.size());
    state.SetLabel(GroupName(GroupOf(state)));
}

void BM_Format_Snprintf(benchmark::State& state) {
    if (!Checked(state)) return;
    const std::vector<FormatCase>& cases = FormatCases(GroupOf(state));
    for (auto _ : state) {
        for (const FormatCase& c : cases) {
            char text[64];
            int length = std::snprintf(text, sizeof text, "%.4Lf", c.value);
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(text);
            benchmark::ClobberMemory();
        }
    }
    state.counters["values"] = static_cast<double>(cases.size());
    state.SetLabel(GroupName(GroupOf(state)));
}

void GroupArgs(benchmark::internal::Benchmark* b) {
    for (std::size_t group = 0; group < std::size(FormatGroups); ++group) b->Arg(static_cast<std::int64_t>(group));
}

}  // namespace

BENCHMARK(BM_Format_Ours)->Apply(GroupArgs);
BENCHMARK(BM_Format_Snprintf)->Apply(GroupArgs);
