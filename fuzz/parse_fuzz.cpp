// Fuzzes the field reader, ParseDecimalText, against rules checked here
// independently of it:
//  - the error position comes from a plain state machine of the grammar;
//  - an accepted text whose digits stay below 2^64 and whose scale lies in
//    -27..27 reads as the nearest Extended, which glibc's strtold gives;
//  - the sign, the infinities beyond the tables and the overflow fault follow
//    from the digits and the scale; a rejected text leaves its digits;
//  - after a fault the unit holds the default word and no flag.
//
// Input: each byte is one code unit (so texts in the corpus stay readable);
// the byte 0xFF followed by two bytes is the code unit they form, little
// endian, so that non-ASCII code units (U+0661, U+0130, ...) are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/core/extended_ops.h"
#include "fuzz/fuzz_environment.h"
#include "numtext/core/decimal_reader.h"

using fuzz::Describe;
using fuzz::Fail;

namespace {

struct Units {
    std::unique_ptr<char16_t[]> data;  // exactly `length` units: a read past the end is caught
    std::size_t length = 0;
};

Units Decode(const std::uint8_t* bytes, std::size_t size) {
    Units units;
    units.data = std::make_unique<char16_t[]>(size);
    for (std::size_t i = 0; i < size; ++i) {
        char16_t unit = bytes[i];
        if (bytes[i] == 0xFF && i + 2 < size) {
            unit = static_cast<char16_t>(bytes[i + 1] | bytes[i + 2] << 8);
            i += 2;
        }
        units.data[units.length++] = unit;
    }
    return units;
}

// What the grammar says about a text, found without the reader's code: a
// table of states, one step per code unit.
struct Expected {
    std::int32_t position = 0;  // 0: accepted
    bool negative = false;
    int digits = 0;           // mantissa digits read before the stop
    int significant = 0;      // of them, from the first nonzero one on
    bool exact = true;        // the digits read stay below 2^64
    std::uint64_t small = 0;  // their value when exact
    std::int64_t scale = 0;   // exponent - fraction digits, capped far away
};

enum State { Lead, Sign, Whole, Fraction, ExponentLetter, ExponentSign, ExponentDigits, Accept, Reject };
enum Class { Space, PlusMinus, Digit, Point, Letter, Other, End };

Class ClassOf(char16_t c) {
    if (c == u' ') return Space;
    if (c == u'+' || c == u'-') return PlusMinus;
    if (c >= u'0' && c <= u'9') return Digit;
    if (c == u'.') return Point;
    if (c == u'e' || c == u'E') return Letter;
    return Other;
}

constexpr State Next[7][7] = {
    //            Space   PlusMinus     Digit           Point     Letter          Other   End
    /* Lead */ {Lead, Sign, Whole, Fraction, ExponentLetter, Reject, Reject},
    /* Sign */ {Reject, Reject, Whole, Fraction, ExponentLetter, Reject, Reject},
    /* Whole */ {Reject, Reject, Whole, Fraction, ExponentLetter, Reject, Accept},
    /* Fract. */ {Reject, Reject, Fraction, Reject, ExponentLetter, Reject, Accept},
    /* E */ {Reject, ExponentSign, ExponentDigits, Reject, Reject, Reject, Reject},
    /* E sign */ {Reject, Reject, ExponentDigits, Reject, Reject, Reject, Reject},
    /* E dig. */ {Reject, Reject, ExponentDigits, Reject, Reject, Reject, Accept},
};

Expected Classify(const char16_t* text, std::size_t length) {
    Expected e;
    std::int64_t exponent = 0;
    bool exponentNegative = false;
    int fractionDigits = 0;
    State state = Lead;
    for (std::size_t i = 0;; ++i) {
        const bool end = text == nullptr || i >= length || text[i] == 0;
        const Class c = end ? End : ClassOf(text[i]);
        const State next = Next[state][c];
        if (next == Reject) {
            e.position = static_cast<std::int32_t>(i + 1);
            break;
        }
        if (next == Accept) break;
        const char16_t unit = text[i];
        if (state == Lead && next == Sign) e.negative = unit == u'-';
        if (state == ExponentLetter && next == ExponentSign) exponentNegative = unit == u'-';
        if (c == Digit && (next == Whole || next == Fraction)) {
            const unsigned d = unit - u'0';
            ++e.digits;
            if (e.significant > 0 || d != 0) ++e.significant;
            if (next == Fraction) ++fractionDigits;
            if (e.exact && e.small > (UINT64_MAX - d) / 10) e.exact = false;
            if (e.exact) e.small = e.small * 10 + d;
        }
        if (next == ExponentDigits && exponent < 1000000000) exponent = exponent * 10 + (unit - u'0');
        state = next;
    }
    e.scale = (exponentNegative ? -exponent : exponent) - fractionDigits;
    return e;
}

// The nearest Extended to ±small * 10^scale, as glibc reads it.
Extended NearestByStrtold(bool negative, std::uint64_t small, std::int64_t scale) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%llue%lld", negative ? "-" : "", static_cast<unsigned long long>(small),
                  static_cast<long long>(scale));
    // strtold runs on the unit too: give it a word that traps nothing.
    TemporaryControlWord masked(ConversionControlWord);
    return std::strtold(text, nullptr);
}

constexpr std::int64_t ScaleLimit = 5120;     // scales from here on give infinity
constexpr int LargestDecimalExponent = 4932;  // 10^4932 < largest Extended < 10^4933

void CheckAccepted(const Expected& e, Extended value) {
    const ExtendedBits bits = BitsOf(value);
    if (bits.negative() != e.negative) Fail("sign of %s", Describe(value).text);
    if (bits.biasedExponent() == 0x7FFF && bits.significand != 0x8000000000000000ull)
        Fail("a NaN was returned: %s", Describe(value).text);
    const bool infinite = e.significant > 0 && e.scale >= ScaleLimit;
    if (IsFinite(value) == infinite) Fail("infinity expected: %d, got %s", infinite, Describe(value).text);
    if (e.significant > 0 && e.scale < ScaleLimit && e.significant + e.scale > LargestDecimalExponent + 1)
        Fail("a value beyond the largest Extended gave %s instead of the overflow fault", Describe(value).text);

    if (e.exact && e.scale >= -27 && e.scale <= 27) {
        const Extended nearest = NearestByStrtold(e.negative, e.small, e.scale);
        if (!(BitsOf(nearest) == bits))
            Fail("%llue%lld read as %s, the nearest is %s", static_cast<unsigned long long>(e.small),
                 static_cast<long long>(e.scale), Describe(value).text, Describe(nearest).text);
    }
}

// A rejected text leaves the digits read so far, unsigned and unscaled.
void CheckRejected(const Expected& e, Extended value) {
    if (!e.exact) return;
    const Extended digits = ExtendedFromUint64(e.small);
    if (!(BitsOf(digits) == BitsOf(value)))
        Fail("rejected text left %s, its digits are %llu", Describe(value).text,
             static_cast<unsigned long long>(e.small));
}

// Overflow is the only fault, and only where the digits or the value pass
// the largest Extended (within one decade, where the rounded factors decide).
void CheckFault(const Expected& e) {
    fuzz::CheckUnitResetAfterFault();
    const bool digitsOverflow = e.significant > LargestDecimalExponent;
    const bool valueOverflows = e.position == 0 && e.scale < ScaleLimit && e.significant > 0 &&
                                e.significant + e.scale > LargestDecimalExponent;
    if (!digitsOverflow && !valueOverflows)
        Fail("overflow fault for %d significant digits, scale %lld", e.significant, static_cast<long long>(e.scale));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Units units = Decode(bytes, size);
    const char16_t* text = size == 0 ? nullptr : units.data.get();
    const Expected e = Classify(text, units.length);

    fuzz::CalculatorEnvironment environment;
    Extended value = -1;
    std::int32_t position = -1;
    try {
        position = ParseDecimalText(text, units.length, value);
    } catch (const EOverflow&) {
        CheckFault(e);
        return 0;
    }
    if (position != e.position) Fail("position %d, the grammar says %d", position, e.position);
    if (position == 0) {
        CheckAccepted(e, value);
    } else {
        CheckRejected(e, value);
    }
    return 0;
}
