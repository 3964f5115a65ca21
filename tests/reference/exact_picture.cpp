// The picture in exact integer arithmetic: see exact_picture.h.
#include "tests/reference/exact_picture.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "tests/reference/big_integer.h"

namespace exact {
namespace {

using big::BitLength;
using big::Divide;
using big::FromU64;
using big::Limbs;
using big::Multiply;
using big::PowerOfTen;
using big::ShiftLeft;
using big::ShiftRight;
using big::ToU64;

// The rounding of the word in force, for the positive magnitudes that every
// step here works on: down and toward zero truncate, up goes away from zero.
enum class Rounding { Nearest, Truncate, Away };

struct Word {
    Rounding rounding;
    int precision;  // significand bits of a rounded operation: 24, 53 or 64
};

Word WordOf(std::uint16_t control) {
    const unsigned rc = (control >> 10) & 3, pc = (control >> 8) & 3;
    if (pc == 1) throw std::logic_error("exact picture: the reserved precision field");
    const Rounding rounding = rc == 0 ? Rounding::Nearest : rc == 2 ? Rounding::Away : Rounding::Truncate;
    return {rounding, pc == 3 ? 64 : pc == 2 ? 53 : 24};
}

bool RoundsUp(Rounding rounding, std::uint64_t rest, std::uint64_t half, bool sticky, bool odd) {
    switch (rounding) {
    case Rounding::Nearest: return rest > half || (rest == half && (sticky || odd));
    case Rounding::Away: return rest != 0 || sticky;
    case Rounding::Truncate: return false;
    }
    return false;
}

// A positive value m * 2^power, m of any width up to 64 bits.
struct Binary {
    std::uint64_t m;
    int power;
};

// Extended's normal exponents: a step outside them is outside this model.
Binary Checked(Binary x) {
    const int top = BitLength(FromU64(x.m)) - 1 + x.power;
    if (top < -16382 || top > 16383) throw std::logic_error("exact picture: a step left the normal range");
    return x;
}

// n / d * 2^power rounded to `bits` significant bits (n, d > 0).
Binary Round(const Limbs& n, const Limbs& d, int power, int bits, Rounding rounding) {
    // Two or three bits beyond the kept ones, and the remainder as a sticky bit.
    const int k = bits + 2 + BitLength(d) - BitLength(n);
    Limbs q, r;
    Divide(k >= 0 ? ShiftLeft(n, k) : n, k >= 0 ? d : ShiftLeft(d, -k), q, r);
    int dropped = BitLength(q) - bits;
    if (dropped < 2 || dropped > 3) throw std::logic_error("exact picture: a quotient of the wrong width");
    const std::uint64_t rest = q[0] & ((std::uint32_t{1} << dropped) - 1);
    std::uint64_t kept = ToU64(ShiftRight(q, dropped));
    if (RoundsUp(rounding, rest, std::uint64_t{1} << (dropped - 1), !r.empty(), (kept & 1) != 0)) {
        ++kept;
        if (bits < 64 ? kept >> bits != 0 : kept == 0) {
            kept = bits < 64 ? kept >> 1 : std::uint64_t{1} << 63;
            ++dropped;
        }
    }
    return Checked({kept, power - k + dropped});
}

// frndint: the precision field does not apply.
std::uint64_t RoundToInteger(Binary x, Rounding rounding) {
    if (x.power >= 0) {
        if (x.power + BitLength(FromU64(x.m)) > 64) throw std::logic_error("exact picture: an integer beyond 64 bits");
        return x.m << x.power;
    }
    if (x.power < -63) throw std::logic_error("exact picture: a fraction far below the digits");
    const int dropped = -x.power;
    const std::uint64_t whole = x.m >> dropped;
    const std::uint64_t rest = x.m & ((std::uint64_t{1} << dropped) - 1);
    return whole + (RoundsUp(rounding, rest, std::uint64_t{1} << (dropped - 1), false, (whole & 1) != 0) ? 1 : 0);
}

// The Extended nearest to 10^n, ties to even: the factors' entries are
// constants, loaded whole whatever the precision field says.
Binary NearestPowerOfTen(int n) {
    static std::map<int, Binary> known;
    const auto found = known.find(n);
    if (found != known.end()) return found->second;
    return known[n] = Round(PowerOfTen(n), FromU64(1), 0, 64, Rounding::Nearest);
}

Binary Times(Binary a, Binary b, Word w) {
    return Round(Multiply(FromU64(a.m), FromU64(b.m)), FromU64(1), a.power + b.power, w.precision, w.rounding);
}

Binary Over(Binary a, Binary b, Word w) {
    return Round(FromU64(a.m), FromU64(b.m), a.power - b.power, w.precision, w.rounding);
}

// x * 10^scale by the three factors, each step rounded.
Binary Scaled(Binary x, int scale, Word w) {
    if (scale <= -5120 || scale >= 5120) throw std::logic_error("exact picture: a scale beyond the factors");
    const int n = scale < 0 ? -scale : scale;
    for (const int power : {n % 32, 32 * ((n / 32) % 16), 512 * (n / 512)}) {
        if (power == 0) continue;
        x = scale > 0 ? Times(x, NearestPowerOfTen(power), w) : Over(x, NearestPowerOfTen(power), w);
    }
    return x;
}

int FloorDivide(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

constexpr std::uint64_t TenTo17 = 100000000000000000ull;
constexpr std::uint64_t TenTo18 = 1000000000000000000ull;

}  // namespace

Picture::Picture(std::uint16_t signExponent, std::uint64_t significand, std::uint16_t controlWord) {
    const Word w = WordOf(controlWord);
    negative_ = (signExponent & 0x8000) != 0;
    const int biased = signExponent & 0x7FFF;
    const bool integerBit = (significand >> 63) != 0;
    if (biased == 0x7FFF) {
        kind_ = significand == std::uint64_t{1} << 63 || !integerBit ? Form::Kind::Infinity : Form::Kind::NaN;
        return;
    }
    // The binary exponent of the number the bits denote; below the normal
    // range (zeros, denormals, pseudo-denormals) the value counts as zero.
    const int width = BitLength(FromU64(significand));
    const int e = biased - 16383 - (64 - width);
    if (biased == 0 || significand == 0 || e < -16382) {
        zero_ = true;
        return;
    }
    const Binary magnitude{significand, biased - 16383 - 63};

    int exponent = FloorDivide(e * 19728, 65536) + 1;
    std::uint64_t m = RoundToInteger(Scaled(magnitude, 18 - exponent, w), w.rounding);
    if (m < TenTo17) {
        --exponent;
        m = RoundToInteger(Scaled(magnitude, 18 - exponent, w), w.rounding);
    }
    if (m >= TenTo18) {
        m = RoundToInteger(Round(FromU64(m), FromU64(10), 0, w.precision, w.rounding), w.rounding);
        ++exponent;
    }
    if (m >= TenTo18) throw std::logic_error("exact picture: nineteen digits after the division by ten");
    eighteen_ = std::to_string(m);
    eighteen_.insert(0, 18 - eighteen_.size(), '0');
    exponent_ = exponent;
}

Form Picture::DecimalForm(int precision, int decimals) const {
    Form f;
    f.kind = kind_;
    if (kind_ != Form::Kind::Number) {
        f.exponent = kind_ == Form::Kind::Infinity ? 0x7FFF : -0x8000;
        f.negative = kind_ == Form::Kind::Infinity && negative_;
        return f;
    }
    if (zero_) return f;
    int kept = exponent_ + decimals;
    if (kept < 0) return f;
    kept = std::min(kept, std::min(precision, 18));
    f.exponent = exponent_;
    f.digits = eighteen_.substr(0, static_cast<std::size_t>(kept));
    if (kept < 18 && eighteen_[static_cast<std::size_t>(kept)] >= '5') {
        // Up, halves away from zero: nines carry, a carry past the first digit gives "1".
        while (!f.digits.empty() && f.digits.back() == '9') f.digits.pop_back();
        if (f.digits.empty()) {
            f.digits = "1";
            ++f.exponent;
        } else {
            ++f.digits.back();
        }
    }
    while (!f.digits.empty() && f.digits.back() == '0') f.digits.pop_back();
    f.negative = negative_ && !f.digits.empty();
    return f;
}

std::u16string Picture::Text(char16_t separator) const {
    const Form f = DecimalForm(18, 4);
    if (f.kind != Form::Kind::Number || f.exponent > 18) return General(separator);
    // The value in units of 10^-4, at least six digits, the separator before the last four.
    std::string units = f.digits.empty() ? "0" : f.digits;
    const int zeros = f.digits.empty() ? 0 : f.exponent + 4 - static_cast<int>(f.digits.size());
    if (zeros < 0) throw std::logic_error("exact picture: digits beyond the fourth decimal");
    units.append(static_cast<std::size_t>(zeros), '0');
    if (units.size() < 6) units.insert(0, 6 - units.size(), '0');
    std::u16string text(units.begin(), units.end());
    text.insert(text.size() - 4, 1, separator);
    if (f.negative) text.insert(0, 1, u'-');
    return text;
}

std::u16string Picture::General(char16_t separator) const {
    const Form f = DecimalForm(15, 9999);
    if (f.kind == Form::Kind::Infinity) return f.negative ? u"-INF" : u"INF";
    if (f.kind == Form::Kind::NaN) return u"NAN";
    if (f.digits.empty()) return u"0";
    std::u16string text = f.negative ? u"-" : u"";
    text += static_cast<char16_t>(f.digits[0]);
    if (f.digits.size() > 1) {
        text += separator;
        for (std::size_t i = 1; i < f.digits.size(); ++i) text += static_cast<char16_t>(f.digits[i]);
    }
    for (const char c : "E" + std::to_string(f.exponent - 1)) text += static_cast<char16_t>(c);
    return text;
}

}  // namespace exact
