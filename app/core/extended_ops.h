// Checked Extended arithmetic: each operation is one x87 instruction, rounded
// by the control word in force, and raises the calculator's fault instead of
// returning a result when the word leaves its condition unmasked.
//
//   Divide(1, 3)   -> 0x1.5555555555555556p-2L, no fault
//   Divide(1, 0)   -> throws EZeroDivide "Floating point division by zero"
//   Divide(0, 0)   -> throws EInvalidOp  "Invalid floating point operation"
//   Multiply(LargestExtended(), 100) -> throws EOverflow "Floating point overflow"
//
// How a fault is caught: no trap is ever taken. Each operation clears a
// pending unmasked flag, runs its instruction, reads the status word with the
// non-waiting fnstsw and tests the error-summary bit, which the unit sets
// exactly when an unmasked condition was raised. In that case the result is never stored:
// the unit is reset (fninit, default word) inside the same asm block, before
// any waiting instruction could deliver the pending trap, and only then is
// the error object thrown. This works the same natively and under Windows,
// and a flag that was raised elsewhere is cleared before it can count.
//
// The arithmetic lives in asm so that the compiler can neither fold, contract
// nor keep excess precision: every result is the instruction's own.
#pragma once

#include <cassert>
#include <cstdint>

#include "app/core/extended.h"
#include "app/core/fp_environment.h"
#include "app/core/fp_faults.h"
#include "app/core/x87_words.h"

namespace x87_detail {

// After the asm: the error object of a fault, else nothing.
inline void RaiseIfFaulted(std::uint16_t status, std::uint16_t control) {
    if (status & X87ErrorSummary) RaiseFault(ProcessorExceptionRecord{status, control});
}

}  // namespace x87_detail

// The asm text is laid out one instruction a line, by hand.
// clang-format off

// Clears the flags only when an unmasked one is pending: fnclex costs tens
// of cycles whenever a flag is set, and masked flags (inexact, after almost
// every operation) neither set the error summary nor count as a fault.
#define X87_CLEAR_PENDING_FAULT \
    "fnstsw %[status]\n\t"      \
    "testb $0x80, %[status]\n\t" \
    "jz 0f\n\t"                  \
    "fnclex\n"                   \
    "0:\n\t"

// The fault path, the one place where it is written: after the instruction,
// the status word tells whether an unmasked condition was raised. If not,
// `store` runs (it takes the result off the stack); if so, the control word
// is kept for the error object and the unit is reset before any waiting
// instruction could deliver the trap. Operands: %[status], %[control],
// %[word] (the default word).
#define X87_CHECKED(load_and_compute, store) \
    X87_CLEAR_PENDING_FAULT                   \
    load_and_compute                          \
    "fnstsw %[status]\n\t"                   \
    "testb $0x80, %[status]\n\t"             \
    "jnz 1f\n\t" store                       \
    "jmp 2f\n"                               \
    "1:\n\t"                                 \
    "fnstcw %[control]\n\t"                  \
    "fninit\n\t"                             \
    "fldcw %[word]\n"                        \
    "2:"

// The clobbers name the whole register stack: the fault path's fninit empties it.
#define X87_CLOBBERS "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "cc"

// st(0) = a op st(1) = b; the forms with st(0) as destination are not subject
// to the AT&T operand swap of fsub/fdiv.
#define X87_CHECKED_BINARY(instruction)                                                       \
    Extended result;                                                                        \
    std::uint16_t status, control;                                                          \
    __asm__ __volatile__(X87_CHECKED("fldt %[b]\n\t"                                         \
                                     "fldt %[a]\n\t" instruction " %%st(1), %%st\n\t",       \
                                     "fstpt %[result]\n\t"                                   \
                                     "fstp %%st(0)\n\t")                                     \
                         : [result] "=m"(result), [status] "=m"(status), [control] "=m"(control) \
                         : [a] "m"(a), [b] "m"(b), [word] "m"(DefaultControlWord)           \
                         : X87_CLOBBERS);                                                   \
    x87_detail::RaiseIfFaulted(status, control);                                                        \
    return result

// clang-format on

inline Extended Add(Extended a, Extended b) { X87_CHECKED_BINARY("fadd"); }
inline Extended Subtract(Extended a, Extended b) { X87_CHECKED_BINARY("fsub"); }
inline Extended Multiply(Extended a, Extended b) { X87_CHECKED_BINARY("fmul"); }
inline Extended Divide(Extended a, Extended b) { X87_CHECKED_BINARY("fdiv"); }

#undef X87_CHECKED_BINARY

// Rounds to an integer by the word's rounding (to nearest, ties to even).
inline Extended RoundToInteger(Extended a) {
    Extended result;
    std::uint16_t status, control;
    __asm__ __volatile__(X87_CHECKED("fldt %[a]\n\t"
                                     "frndint\n\t",
                                     "fstpt %[result]\n\t")
                         : [result] "=m"(result), [status] "=m"(status), [control] "=m"(control)
                         : [a] "m"(a), [word] "m"(DefaultControlWord)
                         : X87_CLOBBERS);
    x87_detail::RaiseIfFaulted(status, control);
    return result;
}

// a == b as the unit compares them (fcom): +0 equals -0, and a NaN operand
// raises the invalid-operation fault where the word traps it.
inline bool CompareEqual(Extended a, Extended b) {
    std::uint16_t status, control;
    __asm__ __volatile__(X87_CHECKED("fldt %[b]\n\t"
                                     "fldt %[a]\n\t"
                                     "fcompp\n\t",
                                     "")
                         : [status] "=m"(status), [control] "=m"(control)
                         : [a] "m"(a), [b] "m"(b), [word] "m"(DefaultControlWord)
                         : X87_CLOBBERS);
    x87_detail::RaiseIfFaulted(status, control);
    // Equal; unordered (a masked NaN) sets all three codes.
    return (status & X87ComparisonCodes) == X87ConditionC3;
}

// True when the word in force rounds to nearest with a 64-bit significand
// and masks the inexact condition. Then a checked operation that can neither
// overflow nor underflow gives the correctly rounded result and no fault, so
// integer code may give it instead. The word is the one in force.
inline bool RoundsToNearestWithoutTraps() {
    // Bits that must be set (a 64-bit significand fills the precision field)
    // and a rounding field that must be zero.
    constexpr std::uint16_t Required = X87Precision64 | X87Inexact;
    // cppcheck-suppress badBitmaskCheck ; X87RoundToNearest is zero, named for the reader
    return (ReadControlWord() & (X87RoundingField | Required)) == (X87RoundToNearest | Required);
}

#undef X87_CLOBBERS
#undef X87_CHECKED
#undef X87_CLEAR_PENDING_FAULT

// Exact conversions and sign operations: no rounding, no condition raised.
inline Extended AbsoluteValue(Extended a) {
    ExtendedBits b = BitsOf(a);
    return ExtendedFromBits(b.signExponent & 0x7FFF, b.significand);
}

inline Extended Negate(Extended a) {
    ExtendedBits b = BitsOf(a);
    return ExtendedFromBits(b.signExponent ^ 0x8000, b.significand);
}

// Every 64-bit integer fits the 64-bit significand exactly.
inline Extended ExtendedFromUint64(std::uint64_t n) {
    if (n == 0) return ExtendedFromBits(0, 0);
    int shift = __builtin_clzll(n);
    return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + 63 - shift), n << shift);
}

// Requires: a is a non-negative integer below 2^64 (checked by the caller):
// zero, or at least 1, whose significand then shifts by 0 to 63 places.
inline std::uint64_t Uint64FromIntegralExtended(Extended a) {
    ExtendedBits b = BitsOf(a);
    if (b.biasedExponent() == 0) return 0;
    int shift = 63 - (b.biasedExponent() - ExtendedExponentBias);
    assert(shift >= 0 && shift <= 63);
    return b.significand >> shift;
}
