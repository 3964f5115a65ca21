// What both fuzz targets share: the calculator's floating-point environment
// around each input, the check that a fault left the unit clean, and how a
// broken rule stops the run (libFuzzer keeps the input of an abort).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "app/core/extended.h"
#include "app/core/fp_environment.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void Fail(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("broken rule: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::abort();
}

inline void Check(bool holds, const char* rule) {
    if (!holds) Fail("%s", rule);
}

// The text of an Extended's bits, for failure messages.
struct BitsText {
    char text[24];
};

inline BitsText Describe(Extended x) {
    const ExtendedBits b = BitsOf(x);
    BitsText out{};
    std::snprintf(out.text, sizeof out.text, "%04X:%016llX", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return out;
}

// After a fault the unit is reset: the default word and no flag at all.
inline void CheckUnitResetAfterFault() {
    const unsigned control = ReadControlWord() & ~X87ReservedControlBit;
    const unsigned status = ReadStatusWord();
    if (control != DefaultControlWord || (status & (X87ExceptionFlags | X87ErrorSummary)) != 0)
        Fail("after a fault: control word %04X (default %04X), status word %04X", control, DefaultControlWord, status);
}

// Each input starts as the program does; masked flags (inexact) may remain
// at its end, an unmasked one may not.
class CalculatorEnvironment {
public:
    CalculatorEnvironment() { StartFloatingPointEnvironment(); }
    ~CalculatorEnvironment() {
        const unsigned control = ReadControlWord() & ~X87ReservedControlBit;
        const unsigned status = ReadStatusWord();
        if (control != DefaultControlWord || (status & X87ErrorSummary) != 0)
            Fail("after the input: control word %04X, status word %04X", control, status);
        // The fuzzer's own runtime runs between inputs: give it the platform's
        // word (everything masked) rather than the calculator's trapping one.
        ClearExceptionFlags();
        LoadControlWord(0x037F);
    }
    CalculatorEnvironment(const CalculatorEnvironment&) = delete;
    CalculatorEnvironment& operator=(const CalculatorEnvironment&) = delete;
};

}  // namespace fuzz
