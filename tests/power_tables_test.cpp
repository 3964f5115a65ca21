// Each table entry must be the Extended nearest to its power of ten: checked
// against exact powers computed here with a small big-integer.
#include "numtext/core/power_tables.h"

#include <cstdint>
#include <vector>

#include "extended_testing.h"

namespace {

// An unsigned big integer, 32-bit limbs, least significant first.
using BigInteger = std::vector<std::uint32_t>;

void MultiplyBy(BigInteger& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry) n.push_back(static_cast<std::uint32_t>(carry));
}

int BitLength(const BigInteger& n) { return 32 * static_cast<int>(n.size() - 1) + 32 - __builtin_clz(n.back()); }

bool Bit(const BigInteger& n, int index) { return index >= 0 && (n[index / 32] >> (index % 32)) & 1; }

// The nearest Extended to n: top 64 bits, rounded half to even on the rest.
Extended NearestExtended(const BigInteger& n) {
    const int length = BitLength(n);
    std::uint64_t significand = 0;
    for (int i = 0; i < 64; ++i) significand = (significand << 1) | Bit(n, length - 1 - i);
    int exponent = length - 1;
    const int roundBit = length - 65;
    bool sticky = false;
    for (int i = 0; i < roundBit; ++i) sticky = sticky || Bit(n, i);
    if (Bit(n, roundBit) && (sticky || (significand & 1))) {
        if (++significand == 0) {
            significand = 1ull << 63;
            ++exponent;
        }
    }
    return ExtendedFromBits(static_cast<std::uint16_t>(exponent + ExtendedExponentBias), significand);
}

TEST(PowerTables, EveryEntryIsTheNearestExtended) {
    BigInteger power{1};
    for (int k = 0; k <= 4608; ++k) {
        if (k < 32) {
            EXPECT_SAME_EXTENDED(NearestExtended(power), PowersOfTenSmall[k]) << "1e" << k;
        }
        if (k % 32 == 0 && k / 32 < 16) {
            EXPECT_SAME_EXTENDED(NearestExtended(power), PowersOfTenMedium[k / 32]) << "1e" << k;
        }
        if (k % 512 == 0) {
            EXPECT_SAME_EXTENDED(NearestExtended(power), PowersOfTenLarge[k / 512]) << "1e" << k;
        }
        MultiplyBy(power, 10);
    }
}

}  // namespace
