// The inputs of the benchmarks, shared by the timed runs and the instruction
// counts, and the checks that make each comparison one of equal work.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/core/extended.h"

// Field texts as the window holds them (UTF-16), and the same texts converted
// once, up front, to NUL-terminated char strings for strtold. Both sides read
// from a prepared contiguous buffer; neither pays for a conversion.
struct TextCorpus {
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    std::size_t characters = 0;  // in all texts together
};

// What people type into the two fields: short integers, 4 to 8 significant
// digits with a point, negative values, exponents. Every one of them is read
// with a single rounding by both readers, so the values must be equal.
const TextCorpus& TypicalTexts();

// Numeric strings as people and programs write them, 1 to 40 characters: a
// fixed pseudo-random mix of integers, decimals with few and many fraction
// digits, leading zeros, signs, exponents of either case and sign, and
// printf-like "%.17g" texts. Both readers accept all; where the digits are
// exact and the scale within ±27 the values are the same bits.
const TextCorpus& VariedTexts();

// The lengths of the long-text series.
inline constexpr std::size_t LongLengths[] = {10, 100, 1000, 4000, 10000};

// One text of `length` characters: "1." and pseudo-random digits. The reader
// faults once the digits read exceed the largest Extended (about 4,930
// significant digits), so the 10,000-character text is 6,000 zeros in front of
// the 4,000-character one: same value, 6,000 cheap leading digits.
const TextCorpus& LongText(std::size_t length);

// Values for the result picture, in groups.
struct FormatCase {
    Extended value;
    const char* picture;  // FormatPicture's text, as picture_format.h documents it
};
enum class FormatGroup { Typical, Tiny, Huge, Negative };
inline constexpr FormatGroup FormatGroups[] = {FormatGroup::Typical, FormatGroup::Tiny, FormatGroup::Huge,
                                               FormatGroup::Negative};
const char* GroupName(FormatGroup group);
const std::vector<FormatCase>& FormatCases(FormatGroup group);

// One press of the button: the true value's text and the measured one's, and
// the two result texts the window then shows.
struct PressCase {
    std::u16string real, got;
    const char* relative;
    const char* absolute;
};
const std::vector<PressCase>& PressCases();

// One press as the button handler does it.
struct PressTexts {
    std::u16string relative, absolute;
};
PressTexts Press(const PressCase& press);

// The checks, run once before timing (not under callgrind, whose x87 emulation
// computes in double precision). Each returns an empty string or what failed.
std::string CheckTypicalTexts();
std::string CheckVariedTexts();
std::string CheckLongText(std::size_t length);
std::string CheckFormatCases(FormatGroup group);
std::string CheckPressCases();
