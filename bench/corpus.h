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

// The texts of the timed corpora are distinct and shuffled once with a fixed
// seed, so every run times the same order, and an order that the branch
// predictor cannot learn from a few repeated texts.

// Sixteen texts people type into the two fields: short integers, 4 to 8
// significant digits with a point, negative values, exponents. Examples only,
// checked and not timed: sixteen texts in a fixed order are learnt by the
// branch predictor and would flatter any reader.
const TextCorpus& TypicalTexts();

// 20,000 distinct field-like texts: 1 to 5 integer digits, 0 to 4 decimals, a
// fifth negative, an eighth with an exponent of up to 19 in either case and sign.
const TextCorpus& FieldTexts();

// 20,000 distinct numeric strings as people and programs write them, 1 to 40
// characters: integers, decimals with few and many fraction digits, leading
// zeros, signs, exponents of either case and sign, and printf-like "%.17g"
// texts.
const TextCorpus& VariedTexts();

// The lengths of the long-text series, in significant digits.
inline constexpr std::size_t LongLengths[] = {20, 100, 1000, 4000};

// Distinct texts of `length` pseudo-random significant digits (the first one
// not zero), the point after 1 to 5 of them, a fifth negative: 10,000 texts of
// 20 and 100 digits, 2,000 of 1,000 and 500 of 4,000 (one pass is then some
// tens of milliseconds for every length).
const TextCorpus& LongTexts(std::size_t length);

// The public files of real numbers in bench/data (its README names their
// sources), each read once, shuffled with a fixed seed, whole or by form:
// a text's length, its significant digits (the digits of its significand
// from the first nonzero one, trailing zeros counted) and its exponent.
inline constexpr const char* RealFiles[] = {"canada", "mesh", "sources"};
enum class Form {
    All,
    Length1To3,
    Length4To16,
    Length17To24,
    Length25To40,
    UpTo19Digits,
    From20Digits,
    WithExponent,
    WithoutExponent
};
inline constexpr Form Forms[] = {Form::All,          Form::Length1To3,   Form::Length4To16,
                                 Form::Length17To24, Form::Length25To40, Form::UpTo19Digits,
                                 Form::From20Digits, Form::WithExponent, Form::WithoutExponent};
const char* FormName(Form form);
bool HasForm(const std::string& text, Form form);
// The texts of `file` of `form`, in the file's shuffled order.
const TextCorpus& RealTexts(const std::string& file, Form form);
// The same split of the varied texts above (made, not found: they fill the
// forms the real files hold few of).
const TextCorpus& VariedTexts(Form form);

// Values for the result picture, in groups: examples, checked and not timed.
struct FormatCase {
    Extended value;
    const char* picture;  // FormatPicture's text, as picture_format.h documents it
};
enum class FormatGroup { Typical, Tiny, Huge, Negative };
inline constexpr FormatGroup FormatGroups[] = {FormatGroup::Typical, FormatGroup::Tiny, FormatGroup::Huge,
                                               FormatGroup::Negative};
const char* GroupName(FormatGroup group);
const std::vector<FormatCase>& FormatCases(FormatGroup group);

// The timed values of the picture: 20,000 distinct results (bit patterns) of
// ComputeErrors on pairs of random field texts without exponents, relative and
// absolute errors alternating, shuffled. All lie below 10^18, where the picture
// is snprintf's "%.4Lf" text in another shape.
const std::vector<Extended>& ResultValues();

// One press of the button: the true value's text and the measured one's, and
// the two result texts the window then shows.
struct PressCase {
    std::u16string real, got;
    const char* relative;
    const char* absolute;
};
const std::vector<PressCase>& PressCases();

// The texts of the two result fields, as a press finds and leaves them.
struct PressTexts {
    std::u16string relative = u"00.0000", absolute = u"00.0000";
};
// One press as the button does it (ReadAndComputeErrors), each field then
// given its value as a result field takes it (TextForNewValue, '.' in force).
void Press(const PressCase& press, PressTexts& fields);

// The checks, run once before timing (not under callgrind, whose x87 emulation
// computes in double precision). Each returns an empty string or what failed.
// A corpus check: every text read whole by ours, strtold and fast_float, ours
// within `tolerance` of strtold (relative) and fast_float's double within 2^-52
// of it. More than 19 digits or a scale beyond the integer path's round more
// than once in the steps: close, not always the same bits.
std::string CheckTexts(const TextCorpus& corpus, long double tolerance);
std::string CheckTypicalTexts();  // the same bits as strtold
std::string CheckFieldTexts();
std::string CheckVariedTexts();
std::string CheckLongTexts(std::size_t length);
// Every text read whole by all three; ours the same bits as strtold's where
// both are the one rounding of the exact value (at most nineteen significant
// digits and a scale within the integer roundings' +-27), else within the
// steps' roundings of it; fast_float's double within one unit in its last
// place of ours (the double nearest ours may differ from the double nearest
// the text by that much).
std::string CheckFormTexts(const TextCorpus& corpus);
std::string CheckFormatCases(FormatGroup group);
std::string CheckResultValues();  // ours is snprintf's text; fmt's agrees on the double
std::string CheckPressCases();
