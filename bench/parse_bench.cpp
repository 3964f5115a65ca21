// ParseDecimalText against glibc's strtold and fast_float's double parse on
// the same shuffled corpora of distinct texts: field-like texts and varied
// numeric strings; and against strtold on long texts of 20 to 4,000
// significant digits. One iteration is one whole pass over a corpus.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fast_float/fast_float.h>
#include <map>
#include <string>
#include <utility>

#include "bench/corpus.h"
#include "numtext/core/decimal_reader.h"

namespace {

// Counters that let the report divide the time of one pass.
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

void ParseFastFloat(benchmark::State& state, const TextCorpus& corpus) {
    for (auto _ : state) {
        for (const std::string& text : corpus.narrow) {
            double value;
            fast_float::from_chars_result end = fast_float::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(end);
            benchmark::DoNotOptimize(value);
        }
    }
    CountWork(state, corpus);
}

using Parser = void (*)(benchmark::State&, const TextCorpus&);

bool Checked(benchmark::State& state, const std::string& failure) {
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    return failure.empty();
}

void BM_ParseField(benchmark::State& state, Parser parse) {
    static const std::string failure = CheckFieldTexts();
    if (Checked(state, failure)) parse(state, FieldTexts());
}

void BM_ParseVaried(benchmark::State& state, Parser parse) {
    static const std::string failure = CheckVariedTexts();
    if (Checked(state, failure)) parse(state, VariedTexts());
}

void BM_ParseLong(benchmark::State& state, Parser parse) {
    const auto length = static_cast<std::size_t>(state.range(0));
    if (Checked(state, CheckLongTexts(length))) parse(state, LongTexts(length));
}

void LongLengthArgs(benchmark::internal::Benchmark* b) {
    for (std::size_t length : LongLengths) b->Arg(static_cast<std::int64_t>(length));
}

// The real files and the varied texts by form, registered by name: a form
// of fewer than MinTexts texts is left out (a pass of a few texts is learnt
// by the branch predictor). Each corpus is checked once, before its first
// timing.
constexpr std::size_t MinTexts = 40;

void TimeForm(benchmark::State& state, const TextCorpus& corpus, Parser parse) {
    static std::map<const TextCorpus*, std::string> failures;
    auto found = failures.find(&corpus);
    if (found == failures.end()) found = failures.emplace(&corpus, CheckFormTexts(corpus)).first;
    if (Checked(state, found->second)) parse(state, corpus);
}

void RegisterForms(const std::string& name, const TextCorpus& corpus) {
    if (corpus.wide.size() < MinTexts) return;
    const std::pair<const char*, Parser> parsers[] = {
        {"Ours", ParseOurs}, {"Strtold", ParseStrtold}, {"FastFloat", ParseFastFloat}};
    for (const auto& [who, parse] : parsers) {
        benchmark::RegisterBenchmark((name + "/" + who).c_str(), [&corpus, parse = parse](benchmark::State& state) {
            TimeForm(state, corpus, parse);
        });
    }
}

const bool formsRegistered = [] {
    for (const char* file : RealFiles)
        for (Form form : Forms)
            RegisterForms(std::string("BM_ParseReal/") + file + "/" + FormName(form), RealTexts(file, form));
    for (Form form : Forms)
        if (form != Form::All) RegisterForms(std::string("BM_ParseVariedForm/") + FormName(form), VariedTexts(form));
    return true;
}();

// The typical examples are checked once, not timed: a failure stops the run.
const bool typicalChecked = [] {
    const std::string failure = CheckTypicalTexts();
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::exit(1);
    }
    return true;
}();

}  // namespace

BENCHMARK_CAPTURE(BM_ParseField, Ours, ParseOurs);
BENCHMARK_CAPTURE(BM_ParseField, Strtold, ParseStrtold);
BENCHMARK_CAPTURE(BM_ParseField, FastFloat, ParseFastFloat);
BENCHMARK_CAPTURE(BM_ParseVaried, Ours, ParseOurs);
BENCHMARK_CAPTURE(BM_ParseVaried, Strtold, ParseStrtold);
BENCHMARK_CAPTURE(BM_ParseVaried, FastFloat, ParseFastFloat);
BENCHMARK_CAPTURE(BM_ParseLong, Ours, ParseOurs)->Apply(LongLengthArgs);
BENCHMARK_CAPTURE(BM_ParseLong, Strtold, ParseStrtold)->Apply(LongLengthArgs);
