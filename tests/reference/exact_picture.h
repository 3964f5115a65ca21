// The result picture in exact integer arithmetic: an oracle for
// numtext/core/picture_format.h that shares none of its code. It uses no
// floating-point operation, no table and no scaling of the core: each x87
// step the picture's contract names is computed here as its exact result on
// integers of any length, then rounded as the control word in force would
// round it (its rounding and precision fields):
//
//   - the value's decimal exponent estimated as floor(e * 19728 / 65536) + 1
//     from its binary exponent e;
//   - the magnitude times 10^(18 - E) by at most three factors, each the
//     Extended nearest to 10^(n mod 32), 10^(32 ((n div 32) mod 16)) and
//     10^(512 (n div 512)), multiplying for a positive scale and dividing
//     for a negative one, every product or quotient rounded;
//   - rounded to an integer; one decade lower when that leaves fewer than
//     18 digits, one higher (a rounded division by ten, then an integer)
//     when it leaves 19;
//   - then on those 18 decimal digits only: halves away from zero at the
//     decimals asked for, and the layout of "00.0000" or of the general form.
//
// Infinities, NaNs, zeros and denormals are told from their bits; an
// unnormal counts as the number its bits denote. Built into the tests and
// the fuzzers only.
#pragma once

#include <cstdint>
#include <string>

namespace exact {

// A value as decimal digits: 0.d1d2... * 10^exponent.
struct Form {
    enum class Kind { Number, Infinity, NaN };
    Kind kind = Kind::Number;
    std::string digits;  // at most 18, no trailing "0"; none for zero
    int exponent = 0;
    bool negative = false;
};

// One 80-bit value under one control word (0x1332, the calculator's, unless
// told): its eighteen digits are found once, every form and text from them.
class Picture {
public:
    Picture(std::uint16_t signExponent, std::uint64_t significand, std::uint16_t controlWord = 0x1332);

    Form DecimalForm(int precision, int decimals) const;  // decimals 9999: no limit
    std::u16string Text(char16_t separator) const;        // the picture "00.0000"
    std::u16string General(char16_t separator) const;     // 15 digits and an exponent

private:
    Form::Kind kind_ = Form::Kind::Number;
    bool zero_ = false;
    bool negative_ = false;
    std::string eighteen_;  // exactly 18 digits
    int exponent_ = 0;
};

}  // namespace exact
