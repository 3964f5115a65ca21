// The program's start-up check of the x87 unit (app/core/unit_check.h) as a
// program of its own, so that it can run where the program cannot: natively,
// under valgrind's emulated unit, and under Wine. Prints what the unit
// lacks; exit code 0 on a real unit, 1 otherwise.
#include <cstdio>

#include "app/core/fp_environment.h"
#include "app/core/unit_check.h"

int main() {
    StartFloatingPointEnvironment();
    const unsigned lacks = ArithmeticUnitLacks();
    std::printf("x87 control word 0x%04X after the check\n", ReadControlWord());
    if (lacks == 0) {
        std::puts("the x87 unit lacks nothing");
        return 0;
    }
    for (unsigned bit = 1; bit & EveryUnitLack; bit <<= 1)
        if (lacks & bit) std::printf("the x87 unit lacks: %s\n", UnitLackName(static_cast<UnitLack>(bit)));
    return 1;
}
