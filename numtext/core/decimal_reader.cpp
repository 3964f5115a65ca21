#include "numtext/core/decimal_reader.h"

#include <cstring>

#include "app/core/extended_ops.h"
#include "numtext/core/decimal_scaling.h"
#include "numtext/core/lane_reader.h"

namespace {

// Beyond any scale that matters yet far from overflow, so that an exponent
// of any length stays exact in sign and in which side of the limits it lies.
constexpr std::int64_t ExponentCap = std::int64_t{1} << 52;

// The zero code unit that ends a text is no digit: a run of digits needs no
// other test than the length.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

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
bool FourDigits(std::uint64_t word) {
    constexpr std::uint64_t High = Lanes * 0xFFF0, Zeros = Lanes * 0x0030;
    return (word & High) == Zeros && ((word + Lanes * 6) & High) == Zeros;
}

bool EightDigits(const char16_t* p) { return FourDigits(FourUnits(p)) && FourDigits(FourUnits(p + 4)); }

// Writes the ten bytes in place: no round trip of the value through the unit.
void StoreBits(Extended& target, std::uint16_t signExponent, std::uint64_t significand) {
    std::memcpy(&target, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&target) + 8, &signExponent, 2);
}

// While the digits read so far stay below 2^64 every step of V * 10 + d is
// exact in Extended, so an integer holds V in both evaluators.
constexpr std::uint64_t LastSafe = UINT64_MAX / 10;  // 1844674407370955161

// small <= (2^64 - 1 - digit) / 10, without the division.
bool StaysExact(std::uint64_t small, unsigned digit) { return small < LastSafe || (small == LastSafe && digit <= 5); }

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
// 2^64 the two rounded steps of decimal_scaling.h in integers, on a
// significand and its exponent. Once the product by ten reaches 2^68 a digit
// is below half a unit and changes nothing: each digit is then one product
// by ten, which the unit itself rounds as the step does, unchecked while the
// value is too small to overflow (the multiplications chain, and the unit's
// chain is the shortest); closer to the largest Extended the digits are
// counted and multiplied by the checked step when the value is asked for,
// so an overflow is the unit's own fault, raised before any value is given.
class IntegerDigits {
public:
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

    static constexpr bool GaveUp() { return false; }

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

// The grammar, once: every evaluator reads through it. Returns the stop
// position (0 when the whole text is a number); `digits` holds V. An
// evaluator that cannot hold the digits gives up, and the text is read
// again by another.
constexpr std::int32_t ReadAgain = -1;  // the stop position of a reading given up

struct Reading {
    std::int32_t stop;
    bool negative;
    std::int64_t scale;  // exponent - fraction digits, within the limits
};

template <class Digits>
Reading ReadText(const char16_t* text, std::size_t length, Digits& digits) {
    if (text == nullptr) return {1, false, 0};

    std::size_t i = 0;
    // The unit at i, or the zero unit that ends the text: the end needs no
    // test of its own.
    auto peek = [&]() -> char16_t { return i < length ? text[i] : u'\0'; };
    // Positions are 1-based; a text of 2^31 code units is beyond any field.
    auto stopHere = [&] { return Reading{static_cast<std::int32_t>(i + 1), false, 0}; };

    while (peek() == u' ') ++i;
    bool negative = false;
    if (peek() == u'-' || peek() == u'+') {
        negative = peek() == u'-';
        ++i;
    }
    if (peek() == 0) return stopHere();

    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
    i = digits.TakeRun(text, i, length);
    if (digits.GaveUp()) return {ReadAgain, false, 0};

    if (peek() == u'.') {
        const std::size_t first = ++i;
        i = digits.TakeRun(text, i, length);
        if (digits.GaveUp()) return {ReadAgain, false, 0};
        fractionDigits = static_cast<std::int64_t>(i - first);
    }

    if (peek() == u'E' || peek() == u'e') {
        ++i;
        bool exponentNegative = false;
        if (peek() == u'-' || peek() == u'+') {
            exponentNegative = peek() == u'-';
            ++i;
        }
        if (!IsDigit(peek())) return stopHere();
        for (; IsDigit(peek()); ++i) {
            if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - u'0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    if (peek() != 0) return stopHere();

    // Any scale beyond the limits acts like the limit itself.
    std::int64_t scale = exponent - fractionDigits;
    if (scale > ScaleLimit) scale = ScaleLimit;
    if (scale < -ScaleLimit) scale = -ScaleLimit;
    return {0, negative, scale};
}

template <class Digits>
[[gnu::noinline]] std::int32_t ScaleAndSign(const Reading& reading, const Digits& digits, Extended& value) {
    if (reading.stop != 0) {
        value = digits.Value();
        return reading.stop;
    }
    value = ScaleByPowerOfTen(digits.Value(), static_cast<std::int32_t>(reading.scale));
    if (reading.negative) value = Negate(value);
    return 0;
}

// Texts of more than nineteen digits, under a word that rounds to nearest.
[[gnu::noinline]] std::int32_t ParseLongText(const char16_t* text, std::size_t length, Extended& value) {
    IntegerDigits digits;
    const Reading reading = ReadText(text, length, digits);
    return ScaleAndSign(reading, digits, value);
}

}  // namespace

std::int32_t ParseDecimalTextBySteps(const char16_t* text, std::size_t length, Extended& value) {
    StoreBits(value, 0, 0);
    StepDigits digits;
    const Reading reading = ReadText(text, length, digits);
    return ScaleAndSign(reading, digits, value);
}

namespace {

// Digits below 2^64 scaled and signed, as the steps give them: one rounding
// by the unit itself on exact operands, else in integers
// (decimal_scaling.h), else the checked steps.
void RoundDigits(bool negative, std::int64_t scale, std::uint64_t digits, Extended& value) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (digits == 0) {
        StoreBits(value, sign, 0);
        return;
    }
    if (digits < (std::uint64_t{1} << 63) && scale >= -ExactDoublePowers && scale <= ExactDoublePowers) {
        const auto v = static_cast<std::int64_t>(digits);
        value = ScaleByExactPower(negative ? -v : v, static_cast<int>(scale));
        return;
    }
    std::uint64_t significand;
    int power;
    if (scale >= -exact_scaling::Limit && scale <= exact_scaling::Limit &&
        exact_scaling::Scale(digits, static_cast<int>(scale), significand, power)) {
        StoreBits(value, static_cast<std::uint16_t>(sign | (ExtendedExponentBias + 63 + power)), significand);
        return;
    }
    value = ScaleByPowerOfTen(ExtendedFromUint64(digits), static_cast<std::int32_t>(scale));
    if (negative) value = Negate(value);
}

}  // namespace

std::int32_t ParseDecimalText(const char16_t* text, std::size_t length, Extended& value) {
    StoreBits(value, 0, 0);  // +0, by integer stores
    if (!RoundsToNearestWithoutTraps()) return ParseDecimalTextBySteps(text, length, value);

    if (text != nullptr && length >= lane_reader::MinUnits && length <= lane_reader::MaxUnits) {
        const lane_reader::LaneReading lanes = length <= 2 * lane_reader::UnitsPerVector
                                                   ? lane_reader::ReadInLanes<2>(text, length)
                                                   : lane_reader::ReadInLanes<3>(text, length);
        if (lanes.taken) {
            RoundDigits(lanes.negative, lanes.scale, lanes.digits, value);
            return 0;
        }
    }
    ShortDigits digits;
    const Reading reading = ReadText(text, length, digits);
    if (reading.stop == ReadAgain) return ParseLongText(text, length, value);
    if (reading.stop != 0) {
        value = digits.Value();
        return reading.stop;
    }
    RoundDigits(reading.negative, reading.scale, digits.Small(), value);
    return 0;
}
