// Extended: the 80-bit real of the x87 unit, and how to look at its bits.
//
// Every number of the calculator is an Extended: 1 sign bit, 15 exponent bits
// biased by 16383, and a 64-bit significand with an explicit integer bit.
// Both builds (32-bit Windows, x86-64 Linux) map `long double` onto it; the
// static_asserts below check that instead of trusting the target's name.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended must have a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384, "Extended must have a 15-bit exponent");
static_assert(std::numeric_limits<Extended>::is_iec559, "Extended must be the x87 format");

// The ten meaningful bytes of an Extended (the rest is padding).
struct ExtendedBits {
    std::uint64_t significand;   // integer bit is bit 63
    std::uint16_t signExponent;  // sign is bit 15, biased exponent bits 0..14

    bool negative() const { return (signExponent & 0x8000) != 0; }
    int biasedExponent() const { return signExponent & 0x7FFF; }
    bool operator==(const ExtendedBits&) const = default;
};

constexpr int ExtendedExponentBias = 16383;

inline ExtendedBits BitsOf(Extended x) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return bits;
}

inline Extended ExtendedFromBits(std::uint16_t signExponent, std::uint64_t significand) {
    Extended x = 0;  // zeroes the padding too
    std::memcpy(&x, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

// Zero of either sign. Denormals are not zero.
inline bool IsZero(Extended x) {
    ExtendedBits b = BitsOf(x);
    return b.biasedExponent() == 0 && b.significand == 0;
}

inline bool IsFinite(Extended x) { return BitsOf(x).biasedExponent() != 0x7FFF; }

inline Extended PositiveInfinity() { return ExtendedFromBits(0x7FFF, 0x8000000000000000ull); }
inline Extended NegativeInfinity() { return ExtendedFromBits(0xFFFF, 0x8000000000000000ull); }
// The largest finite Extended, (2 - 2^-63) * 2^16383.
inline Extended LargestExtended() { return ExtendedFromBits(0x7FFE, ~0ull); }
