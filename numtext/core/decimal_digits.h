// The value V of a text's digits, as the reader's grammar (decimal_reader.cpp)
// hands over each run of them: V = V * 10 + d for every digit d, in Extended.
// Three evaluators with one interface, each a different way to the same V:
//
//   TakeRun(text, i, length)  the run of digits from i taken; returns where it ends
//   GaveUp()                  V no longer fits: the text is read again by another
//   Value()                   V as an Extended
//
//   StepDigits     every step a checked x87 operation beyond 2^64, under any
//                  word: the definition
//   ShortDigits    up to nineteen digits, one integer; gives up on more
//   IntegerDigits  any number of digits, under a word that rounds to nearest
//                  with a 64-bit significand (the caller's check)
//
//   "12", then "34"        -> V = 1234 in each
//   twenty digits          -> ShortDigits gives up; the others go on
//   5000 digits "9"        -> EOverflow: StepDigits's while taking them,
//                             IntegerDigits's when Value() is asked for
//
// The evaluators read only what TakeRun is given (up to `length`) and call
// nothing back in the reader: the flow is reader -> digits -> steps.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "app/core/extended.h"
#include "app/core/extended_ops.h"
#include "numtext/core/digit_steps.h"
#include "numtext/core/lane_reader.h"

namespace decimal_digits {

// The zero code unit that ends a text is no digit: a run of digits needs no
// other test than the length.
inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The run of digits from i, each handed to take; returns where it ends.
template <class Take>
std::size_t ForEachDigit(const char16_t* text, std::size_t i, std::size_t length, Take take) {
    for (; i < length && IsDigit(text[i]); ++i) take(static_cast<unsigned>(text[i] - u'0'));
    return i;
}

// Runs of digits eight code units at a time, as the lanes of two 64-bit
// words (lane_reader::FourUnits): how the long texts' digits are counted.
// (Taking the short texts' digits this way was measured slower: their runs
// are short.)
constexpr std::uint64_t Lanes = 0x0001000100010001ull;
using lane_reader::FourUnits;

// Every lane within 0x30..0x39: 0x003X, and X + 6 carries nowhere.
inline bool FourDigits(std::uint64_t word) {
    constexpr std::uint64_t High = Lanes * 0xFFF0, Zeros = Lanes * 0x0030;
    return (word & High) == Zeros && ((word + Lanes * 6) & High) == Zeros;
}

inline bool EightDigits(const char16_t* p) { return FourDigits(FourUnits(p)) && FourDigits(FourUnits(p + 4)); }

// While the digits read so far stay below 2^64 every step of V * 10 + d is
// exact in Extended, so an integer holds V in both evaluators.
constexpr std::uint64_t LastSafe = UINT64_MAX / 10;  // 1844674407370955161

// small <= (2^64 - 1 - digit) / 10, without the division.
inline bool StaysExact(std::uint64_t small, unsigned digit) {
    return small < LastSafe || (small == LastSafe && digit <= 5);
}

// The digit value V as the steps define it: beyond 2^64 each V * 10 and
// each + d is a checked x87 operation.
class StepDigits {
public:
    void Add(unsigned digit) {
        if (exact_) {
            if (StaysExact(small_, digit)) {
                small_ = small_ * 10 + digit;
                return;
            }
            exact_ = false;
            value_ = ExtendedFromUint64(small_);
        }
        value_ = ::Add(Multiply(value_, 10), static_cast<Extended>(digit));
    }

    std::size_t TakeRun(const char16_t* text, std::size_t i, std::size_t length) {
        return ForEachDigit(text, i, length, [this](unsigned digit) { Add(digit); });
    }

    Extended Value() const { return exact_ ? ExtendedFromUint64(small_) : value_; }
    static constexpr bool GaveUp() { return false; }

private:
    bool exact_ = true;
    std::uint64_t small_ = 0;
    Extended value_ = ExtendedFromBits(0, 0);  // zero bits without an x87 load
};

// The common texts: up to nineteen digits, below 10^19 < 2^64, read in one
// loop with no other test. The loop ends at the twentieth digit at the
// latest: the integer may have wrapped around there, the count says so, and
// the text is read again by IntegerDigits (without reading a long run twice).
class ShortDigits {
public:
    std::size_t TakeRun(const char16_t* text, std::size_t i, std::size_t length) {
        const std::size_t start = i;
        // A run is cut after MaxDigits + 1 digits, which the count then exceeds.
        const std::size_t end = length - i > MaxDigits ? i + MaxDigits + 1 : length;
        i = ForEachDigit(text, i, end, [this](unsigned digit) { small_ = small_ * 10 + digit; });
        count_ += i - start;
        return i;
    }

    bool GaveUp() const { return count_ > MaxDigits; }
    std::uint64_t Small() const { return small_; }
    Extended Value() const { return ExtendedFromUint64(small_); }  // when it fits

private:
    static constexpr std::size_t MaxDigits = 19;
    std::uint64_t small_ = 0;
    std::size_t count_ = 0;
};

// The same V while the word rounds to nearest (the caller's check): beyond
// 2^64 the two rounded steps of digit_steps.h in integers, on a
// significand and its exponent. Once the product by ten reaches 2^68 a digit
// is below half a unit and changes nothing: each digit is then one product
// by ten, which the unit itself rounds as the step does, unchecked while the
// value is too small to overflow (the multiplications chain, and the unit's
// chain is the shortest); closer to the largest Extended the digits are
// counted and multiplied by the checked step when the value is asked for,
// so an overflow is the unit's own fault, raised before any value is given.
class IntegerDigits {
public:
    IntegerDigits() = default;
    // The digits read so far, below 10^19: V exact.
    explicit IntegerDigits(std::uint64_t exact) : small_(exact) { assert(exact < 10000000000000000000ull); }

    std::size_t TakeRun(const char16_t* text, std::size_t i, std::size_t length) {
        for (; state_ != State::Growing; ++i) {
            if (i >= length || !IsDigit(text[i])) return i;
            Add(text[i] - u'0');
        }
        // Eight digits at a time, their products by ten in between: the
        // chain of products hides the counting.
        Extended value = value_;
        std::uint64_t unchecked = unchecked_;
        for (; length - i >= 8 && EightDigits(text + i); i += 8) {
            if (unchecked < 8) {
                pending_ += 8;
                continue;
            }
            unchecked -= 8;
            for (int k = 0; k < 8; ++k) value = value * 10;
        }
        for (; i < length && IsDigit(text[i]); ++i) {
            if (unchecked == 0) {
                ++pending_;
                continue;
            }
            --unchecked;
            value = value * 10;
        }
        value_ = value;
        unchecked_ = unchecked;
        return i;
    }

    // Exact or Rounded: TakeRun takes the digits from Growing on.
    void Add(unsigned digit) {
        if (state_ == State::Exact) {
            if (StaysExact(small_, digit)) {
                small_ = small_ * 10 + digit;
                return;
            }
            // small_ is at least 2^60: shifted up by 3 at most.
            state_ = State::Rounded;
            exponent_ = -__builtin_clzll(small_);
            small_ <<= -exponent_;
        }
        small_ = TimesTenRounded(small_, exponent_);
        small_ = PlusDigitRounded(small_, exponent_, digit);
        // From exponent 2 on the next multiplication leaves at least 5 (a
        // value of at least 2^68), where a digit is below half a unit.
        if (exponent_ >= 2) StartGrowing();
    }

    // One digit in any state, as TakeRun takes it.
    void TakeDigit(unsigned digit) {
        if (state_ != State::Growing) {
            Add(digit);
        } else if (unchecked_ == 0) {
            ++pending_;
        } else {
            --unchecked_;
            value_ = value_ * 10;
        }
    }

    static constexpr bool GaveUp() { return false; }
    // V below 2^64, as an integer: Small() holds it.
    bool Exact() const { return state_ == State::Exact; }
    std::uint64_t Small() const { return small_; }

    Extended Value() const {
        if (state_ == State::Exact) return ExtendedFromUint64(small_);
        if (state_ == State::Rounded) return FromSignificand(small_, exponent_);
        Extended value = value_;
        for (std::uint64_t count = pending_; count != 0; --count) value = Multiply(value, 10);  // faults early
        return value;
    }

private:
    // Exact: V = small_. Rounded: V = small_ * 2^exponent_, the top bit
    // set. Growing: V = value_, to be multiplied by ten pending_ times more.
    enum class State { Exact, Rounded, Growing };

    static Extended FromSignificand(std::uint64_t significand, int exponent) {
        return ExtendedFromBits(static_cast<std::uint16_t>(ExtendedExponentBias + 63 + exponent), significand);
    }

    // V is below 2^(64 + exponent_); k products by ten stay below
    // 2^(64 + exponent_ + k log2 10) (their roundings add far less than a
    // unit of that exponent), so below the largest Extended's 2^16384 while
    // k log2 10 <= 16318 - exponent_, and log2 10 < 3.322.
    void StartGrowing() {
        state_ = State::Growing;
        value_ = FromSignificand(small_, exponent_);
        unchecked_ = static_cast<std::uint64_t>(16318 - exponent_) * 1000 / 3322;
    }

    State state_ = State::Exact;
    std::uint64_t small_ = 0;
    int exponent_ = 0;
    Extended value_ = 0;
    std::uint64_t unchecked_ = 0;
    std::uint64_t pending_ = 0;
};

}  // namespace decimal_digits
