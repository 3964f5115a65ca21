// Runs the benchmarks under the calculator's floating-point environment (the
// x87 word 0x1332, as the program sets it first) and records that word.
#include <benchmark/benchmark.h>
#include <cstdio>

#include "app/core/fp_environment.h"

int main(int argc, char** argv) {
    StartFloatingPointEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    char word[8];
    std::snprintf(word, sizeof word, "0x%04X", ReadControlWord());
    benchmark::AddCustomContext("x87_control_word", word);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
