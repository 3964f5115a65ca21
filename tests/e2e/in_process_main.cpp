// The entry point of the test programs that build the calculator window in
// their own process: the environment comes first, as in the program.
#include <gtest/gtest.h>

#include "app/core/fp_environment.h"
#include "app/locale_formats.h"
#include "tests/plain_result_printer.h"

int main(int argc, char** argv) {
    // As the program starts: its floating-point environment and number
    // formats come before any window.
    StartFloatingPointEnvironment();
    ReadFormatSettings();
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::PlainResultPrinter::Install();
    return RUN_ALL_TESTS();
}
