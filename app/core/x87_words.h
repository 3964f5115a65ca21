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

// The calculator's word: 64-bit significand, round to nearest even, and a
// trap for invalid operation, division by zero and overflow only.
constexpr std::uint16_t CalculatorControlWord = 0x1332;

// The same precision and rounding with every condition masked; used while a
// result field reads its own text back.
constexpr std::uint16_t ConversionControlWord = 0x133F;

// Bit 6 of the control word is reserved and always reads back as 1.
constexpr std::uint16_t X87ReservedControlBit = 0x40;
