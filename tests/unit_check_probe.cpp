// The program's start-up check of the x87 unit (app/core/unit_check.h) as a
// program of its own, so that it can run where the program cannot: natively,
// under valgrind's emulated unit, and under Wine. Prints what the unit
// lacks, and how long the check took (the first call pays for the first
// exception thrown); exit code 0 on a real unit, 1 otherwise.
#include <chrono>
#include <cstdio>

#include "app/core/fp_environment.h"
#include "app/core/unit_check.h"

int main() {
    StartFloatingPointEnvironment();
    const auto start = std::chrono::steady_clock::now();
    const unsigned lacks = ArithmeticUnitLacks();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("x87 control word 0x%04X after the check, which took %.0f us\n", ReadControlWord(), took.count());
    if (lacks == 0) {
        std::puts("the x87 unit lacks nothing");
        return 0;
    }
    for (unsigned bit = 1; bit & EveryUnitLack; bit <<= 1)
        if (lacks & bit) std::printf("the x87 unit lacks: %s\n", UnitLackName(static_cast<UnitLack>(bit)));
    return 1;
}
