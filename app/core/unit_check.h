// Whether the x87 unit is a real one, asked once at start-up.
//
// Every result of the calculator is exact only on a unit that rounds a
// 64-bit significand to nearest-even, goes gradually into the denormals and
// reports the conditions that the calculator's word unmasks. An emulated
// unit may do none of that (valgrind's x86 model computes in doubles and
// raises no flags; x86 emulation on Arm may leave the zero-divide
// condition masked), and then every digit the window shows is in doubt.
//
// ArithmeticUnitLacks runs the program's own checked operations
// (extended_ops.h) under the word in force, which at start-up is the
// calculator's, and gives what the unit lacks; 0 on a real unit:
//
//   (1 + 2^-63) - 1        -> 2^-63, else NoSignificand64
//   1 + 2^-64, (1 + 2^-63) + 2^-64
//                          -> 1 and 1 + 2^-62 (each a tie), else NoTiesToEven
//   2^-16382 / 4           -> 2^-16384, a denormal, else NoDenormals
//   1 / 0, inf - inf, largest * 100
//                          -> EZeroDivide, EInvalidOp, EOverflow, each with
//                             nothing stored and the unit reset to the
//                             default word, else NoZeroDivideFault, NoInvalidFault,
//                             NoOverflowFault
//
// Any fault the check meets it catches; it leaves the unit reset, with the
// default word loaded and no flag set. A few microseconds on a real unit.
#pragma once

#include <string>

enum UnitLack : unsigned {
    NoSignificand64 = 1u << 0,
    NoTiesToEven = 1u << 1,
    NoDenormals = 1u << 2,
    NoZeroDivideFault = 1u << 3,
    NoInvalidFault = 1u << 4,
    NoOverflowFault = 1u << 5,
};
constexpr unsigned EveryUnitLack = (NoOverflowFault << 1) - 1;

// The lacks of the unit in force, as UnitLack bits.
unsigned ArithmeticUnitLacks();

// The text of the box that says so (Russian, as the program's other boxes),
// one line for each lack; requires lacks != 0.
std::u16string ArithmeticUnitText(unsigned lacks);

// The lack's name for logs: "Significand64", ...; "" for a value that is
// not one lack.
const char* UnitLackName(UnitLack lack);
