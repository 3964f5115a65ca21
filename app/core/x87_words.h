// Bits of the x87 control and status words that the calculator relies on.
#pragma once

#include <cstdint>

// Exception flags (status word) and their masks (control word) share bits 0..5.
constexpr std::uint16_t X87Invalid = 0x01;
constexpr std::uint16_t X87Denormal = 0x02;
constexpr std::uint16_t X87ZeroDivide = 0x04;
constexpr std::uint16_t X87Overflow = 0x08;
constexpr std::uint16_t X87Underflow = 0x10;
constexpr std::uint16_t X87Inexact = 0x20;
constexpr std::uint16_t X87ExceptionFlags = 0x3F;

// Status word: set when any unmasked exception flag is set.
constexpr std::uint16_t X87ErrorSummary = 0x80;

// Status word: the condition codes that a comparison sets (fcom): C3 C2 C0
// are 0 0 0 for greater, 0 0 1 for less, 1 0 0 for equal, 1 1 1 unordered.
constexpr std::uint16_t X87ConditionC0 = 0x0100;
constexpr std::uint16_t X87ConditionC2 = 0x0400;
constexpr std::uint16_t X87ConditionC3 = 0x4000;
constexpr std::uint16_t X87ComparisonCodes = X87ConditionC3 | X87ConditionC2 | X87ConditionC0;

// Control word: the precision field (bits 8..9; both set is a 64-bit
// significand, 0x200 a 53-bit one, zero a 24-bit one) and the rounding field
// (bits 10..11; zero is to nearest even).
constexpr std::uint16_t X87PrecisionField = 0x0300;
constexpr std::uint16_t X87Precision64 = 0x0300;
constexpr std::uint16_t X87Precision53 = 0x0200;
constexpr std::uint16_t X87RoundingField = 0x0C00;
constexpr std::uint16_t X87RoundToNearest = 0x0000;

// The calculator's word: 64-bit significand, round to nearest even, and a
// trap for invalid operation, division by zero and overflow only.
constexpr std::uint16_t CalculatorControlWord = 0x1332;

// The same precision and rounding with every condition masked; used while a
// result field reads its own text back.
constexpr std::uint16_t ConversionControlWord = 0x133F;

// Bit 6 of the control word is reserved and always reads back as 1.
constexpr std::uint16_t X87ReservedControlBit = 0x40;
