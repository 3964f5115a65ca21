// Unsigned integers of any length for the tests' exact arithmetic: 32-bit
// limbs, least significant first, no leading zero limb (zero has none).
// Schoolbook operations only, short and plainly right, since the oracles
// and the checks of the core's 128-bit steps are built on them. Built into
// the tests and the fuzzers only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace big {

using Limbs = std::vector<std::uint32_t>;

// Restores the rule that the top limb is nonzero. BitLength and Compare rely on it: untrimmed, {5,
// 0} would compare above {7} by its size alone.
inline void Trim(Limbs& a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

// high * 2^64 + low.
inline Limbs FromU128(std::uint64_t high, std::uint64_t low) {
    Limbs a{static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32), static_cast<std::uint32_t>(high),
            static_cast<std::uint32_t>(high >> 32)};
    Trim(a);
    return a;
}

inline Limbs FromU64(std::uint64_t x) { return FromU128(0, x); }

// Needs n >= 0. For n = 40 there are two limbs and the top one is 1 << 8; it is never zero, so no
// Trim is needed.
inline Limbs PowerOfTwo(int n) {
    Limbs p(static_cast<std::size_t>(n / 32 + 1), 0);
    p.back() = std::uint32_t{1} << (n % 32);
    return p;
}

// Full limbs below the top count 32 bits each, then the top one is measured: {0, 1} gives 32 + 1 =
// 33.
inline int BitLength(const Limbs& a) {
    if (a.empty()) return 0;
    int n = 32 * static_cast<int>(a.size() - 1);
    for (std::uint32_t top = a.back(); top != 0; top >>= 1) ++n;
    return n;
}

inline std::uint64_t ToU64(const Limbs& a) {
    // Without this check the shifts below would silently push the high limbs out of x.
    if (BitLength(a) > 64) throw std::logic_error("big integer: beyond 64 bits");
    std::uint64_t x = 0;
    for (std::size_t i = a.size(); i-- > 0;) x = (x << 32) | a[i];
    return x;
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int Compare(const Limbs& a, const Limbs& b) {
    // More limbs means a larger number only because neither operand has a leading zero limb.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

inline Limbs Add(const Limbs& a, const Limbs& b) {
    // One limb more than the longer operand, for the last carry; Trim drops it when unused.
    Limbs sum(a.size() > b.size() ? a.size() + 1 : b.size() + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        carry += (i < a.size() ? std::uint64_t{a[i]} : 0) + (i < b.size() ? std::uint64_t{b[i]} : 0);
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    Trim(sum);
    return sum;
}

inline Limbs Multiply(const Limbs& a, const Limbs& b) {
    Limbs p(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // Cannot overflow: at most (2^32 - 1)^2 + 2 * (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + p[i + j] + carry;
            p[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        // Plain assignment is enough, since earlier rows reached no further than the limb below
        // this one.
        p[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    Trim(p);
    return p;
}

// 10^n, nine digits a step.
inline Limbs PowerOfTen(int n) {
    Limbs power = FromU64(1);
    // 10^9 still fits one limb. For n = 20 two steps give 10^18 and the rest is 100.
    for (; n >= 9; n -= 9) power = Multiply(power, FromU64(1000000000));
    std::uint64_t rest = 1;
    for (; n > 0; --n) rest *= 10;
    return Multiply(power, FromU64(rest));
}

inline Limbs ShiftLeft(const Limbs& a, int n) {
    if (a.empty()) return a;
    const auto words = static_cast<std::size_t>(n / 32);
    const int bits = n % 32;
    Limbs r(words, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : a) {
        // Whole-limb shifts are kept apart because shifting a 32-bit limb by 32 is undefined.
        r.push_back(bits == 0 ? limb : (limb << bits) | carry);
        carry = bits == 0 ? 0 : limb >> (32 - bits);
    }
    r.push_back(carry);
    Trim(r);
    return r;
}

// Truncates: the bits shifted out are lost, so a caller that rounds must look at them first.
inline Limbs ShiftRight(const Limbs& a, int n) {
    const auto words = static_cast<std::size_t>(n / 32);
    const int bits = n % 32;
    if (words >= a.size()) return {};
    Limbs r(a.begin() + static_cast<std::ptrdiff_t>(words), a.end());
    if (bits != 0) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            // Going upwards, the next limb is still unshifted when its low bits are taken.
            const std::uint32_t next = i + 1 < r.size() ? r[i + 1] : 0;
            r[i] = (r[i] >> bits) | (next << (32 - bits));
        }
    }
    Trim(r);
    return r;
}

// If a were below b, the last borrow would be dropped and the result would wrap around.
inline void SubtractInPlace(Limbs& a, const Limbs& b) {  // requires a >= b
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t t = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = t < 0 ? 1 : 0;
        if (t < 0) t += std::int64_t{1} << 32;
        a[i] = static_cast<std::uint32_t>(t);
    }
    Trim(a);
}

// Bits above the top limb read as 0; i must not be negative.
inline bool Bit(const Limbs& a, int i) {
    const auto word = static_cast<std::size_t>(i / 32);
    return word < a.size() && ((a[word] >> (i % 32)) & 1) != 0;
}

// Long division, one bit at a time: the operands here have a few hundred bits.
inline void Divide(const Limbs& n, const Limbs& d, Limbs& quotient, Limbs& remainder) {
    // The outputs are overwritten before n and d are read, so they must be other objects than the
    // inputs, and d must be nonzero. For 7 / 2 the remainder runs 1, 3 - 2 = 1, 3 - 2 = 1, setting
    // quotient bits 1 and 0: 3, remainder 1.
    quotient.assign(n.size(), 0);
    remainder.clear();
    for (int i = BitLength(n) - 1; i >= 0; --i) {
        remainder = ShiftLeft(remainder, 1);
        if (Bit(n, i)) {
            // A zero remainder has no limbs, so one is needed before its low bit can be set.
            if (remainder.empty()) remainder.push_back(0);
            remainder[0] |= 1;
        }
        if (Compare(remainder, d) >= 0) {
            SubtractInPlace(remainder, d);
            quotient[static_cast<std::size_t>(i / 32)] |= std::uint32_t{1} << (i % 32);
        }
    }
    // Only the quotient can still have leading zero limbs; the remainder was trimmed at each step.
    Trim(quotient);
}

}  // namespace big
