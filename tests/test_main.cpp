// Runs the tests under the calculator's floating-point environment, and
// prints that environment first so that a failing log shows it.
#include <cfloat>
#include <cstdio>
#include <gtest/gtest.h>

#include "app/core/fp_environment.h"
#include "tests/plain_result_printer.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_support::PlainResultPrinter::Install();
    StartFloatingPointEnvironment();
    std::printf("x87 control word 0x%04X, FLT_EVAL_METHOD %d, LDBL_MANT_DIG %d, sizeof(long double) %u\n",
                ReadControlWord(), FLT_EVAL_METHOD, LDBL_MANT_DIG, static_cast<unsigned>(sizeof(long double)));
    return RUN_ALL_TESTS();
}
