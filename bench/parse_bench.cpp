// ParseDecimalText against glibc's strtold on the same texts: the typical
// field texts, a varied corpus of numeric strings, and single long texts of 10 to 10,000 characters.
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "bench/corpus.h"
#include "numtext/core/decimal_reader.h"

namespace {

// Counters that let the report divide the time of one iteration.
void CountWork(benchmark::State& state, const TextCorpus& corpus) {
    state.counters["texts"] = static_cast<double>(corpus.wide.size());
    state.counters["chars"] = static_cast<double>(corpus.characters);
}

void ParseOurs(benchmark::State& state, const TextCorpus& corpus) {
    for (auto _ : state) {
        for (const std::u16string& text : corpus.wide) {
            Extended value;
            std::int32_t stop = ParseDecimalText(text.data(), text.size(), value);
            benchmark::DoNotOptimize(stop);
            benchmark::DoNotOptimize(value);
        }
    }
    CountWork(state, corpus);
}

void ParseStrtold(benchmark::State& state, const TextCorpus& corpus) {
    for (auto _ : state) {
        for (const std::string& text : corpus.narrow) {
            char* end;
            Extended value = std::strtold(text.c_str(), &end);
            benchmark::DoNotOptimize(end);
            benchmark::DoNotOptimize(value);
        }
    }
    CountWork(state, corpus);
}

bool Checked(benchmark::State& state, const std::string& failure) {
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return failure.empty();
}

void BM_ParseTypical_Ours(benchmark::State& state) {
    static const std::string failure = CheckTypicalTexts();
    if (Checked(state, failure)) ParseOurs(state, TypicalTexts());
}

void BM_ParseTypical_Strtold(benchmark::State& state) {
    static const std::string failure = CheckTypicalTexts();
    if (Checked(state, failure)) ParseStrtold(state, TypicalTexts());
}

void BM_ParseVaried_Ours(benchmark::State& state) {
    static const std::string failure = CheckVariedTexts();
    if (Checked(state, failure)) ParseOurs(state, VariedTexts());
}

void BM_ParseVaried_Strtold(benchmark::State& state) {
    static const std::string failure = CheckVariedTexts();
    if (Checked(state, failure)) ParseStrtold(state, VariedTexts());
}

void BM_ParseLong_Ours(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    if (Checked(state, CheckLongText(length))) ParseOurs(state, LongText(length));
}

void BM_ParseLong_Strtold(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    if (Checked(state, CheckLongText(length))) ParseStrtold(state, LongText(length));
}

void LongLengthArgs(benchmark::internal::Benchmark* b) {
    for (std::size_t length : LongLengths) b->Arg(static_cast<std::int64_t>(length));
}

}  // namespace

BENCHMARK(BM_ParseTypical_Ours);
BENCHMARK(BM_ParseTypical_Strtold);
BENCHMARK(BM_ParseVaried_Ours);
BENCHMARK(BM_ParseVaried_Strtold);
BENCHMARK(BM_ParseLong_Ours)->Apply(LongLengthArgs);
BENCHMARK(BM_ParseLong_Strtold)->Apply(LongLengthArgs);
