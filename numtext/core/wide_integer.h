// 128-bit products and their rounding to 64 bits, for the picture's integer
// rounding (exact_scaling.h).
// The 32-bit target has no __int128: the product is then built from four
// 32 x 32 -> 64 products.
//
//   MultiplyWide(2^63, 6)                           -> {3, 0}
//   RoundToTop64({1, 1}, dropped)                   -> 2^63, dropped 1 (a tie: stays even)
//   RoundToTop64({1, 3}, dropped)                   -> 2^63 + 2, dropped 1 (a tie: up to even)
//   RoundToTop64({1, 0xFFFFFFFFFFFFFFFF}, dropped)  -> 2^63, dropped 2 (the carry: a new top bit)
#pragma once

#include <cassert>
#include <cstdint>

namespace exact_scaling {

struct Wide {
    std::uint64_t high, low;
};

// a * b exactly; no precondition.
constexpr Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ using U128 = unsigned __int128;
    const U128 p = static_cast<U128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
#endif
}

// high:low rounded to its top 64 bits, to nearest, ties to even, as the x87
// unit rounds an exact result. Requires high != 0 and fewer than 128 bits
// (the top bit of high clear). `dropped` is the number of bits dropped, one
// more when the rounding carries into a new top bit.
inline std::uint64_t RoundToTop64(Wide x, int& dropped) {
    assert(x.high != 0 && (x.high >> 63) == 0);
    dropped = 64 - __builtin_clzll(x.high);
    std::uint64_t s = (x.high << (64 - dropped)) | (x.low >> dropped);
    const std::uint64_t rest = x.low & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    // Up past half, or at half to even: no branch on the digits' whim.
    s += (rest + (s & 1)) > half ? 1 : 0;
    if (s == 0) {
        s = std::uint64_t{1} << 63;
        ++dropped;
    }
    return s;
}

}  // namespace exact_scaling
