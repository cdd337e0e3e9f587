// The bar position of the batch run, computed the way an x87 unit computes
// Round((i - From) / (To - From) * 100) in extended precision, but with
// integers only, so that every platform gives the same value whatever its
// long double is.

#include "creation/Creation.h"

#include <cstdint>

namespace creation {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// A positive value mantissa * 2^exponent with a 64-bit mantissa whose top
// bit is set, as the extended format holds it.
struct Extended {
    std::uint64_t mantissa;
    int exponent;
};

// Rounds x to nearest, ties to even, given the first dropped bit (half) and
// whether any bit below it was set (sticky).
void roundNearestEven(Extended& x, bool half, bool sticky) {
    if (half && (sticky || (x.mantissa & 1) != 0)) {
        ++x.mantissa;
        if (x.mantissa == 0) { // carried out of the top bit
            x.mantissa = kTopBit;
            ++x.exponent;
        }
    }
}

// a / b rounded to a 64-bit mantissa; 0 < a, 0 < b, both below 2^61.
Extended quotient(std::uint64_t a, std::uint64_t b) {
    int exponent = 0;
    // Scale so that b <= a < 2b: the first quotient bit is then 1.
    while (a < b) {
        a <<= 1;
        --exponent;
    }
    while (a >= 2 * b) {
        b <<= 1;
        ++exponent;
    }
    std::uint64_t mantissa = 0;
    for (int bit = 0; bit < 64; ++bit) {
        mantissa <<= 1;
        if (a >= b) {
            a -= b;
            mantissa |= 1;
        }
        a <<= 1; // a < 2b holds throughout
    }
    Extended q{mantissa, exponent - 63};
    const bool half = a >= b;
    if (half)
        a -= b;
    roundNearestEven(q, half, a != 0);
    return q;
}

// x * 100 rounded to a 64-bit mantissa.
Extended times100(Extended x) {
    // The 71-bit product as hi:lo, from the two 32-bit halves of the mantissa.
    const std::uint64_t lowProduct = (x.mantissa & 0xFFFFFFFFu) * 100u;
    const std::uint64_t highProduct = (x.mantissa >> 32) * 100u;
    const std::uint64_t lo = lowProduct + (highProduct << 32);
    const std::uint64_t hi = (highProduct >> 32) + (lo < lowProduct ? 1u : 0u);
    // hi is at least 50 because the mantissa's top bit is set, so the shift
    // that brings the product back to 64 bits is 6 or 7.
    int shift = 0;
    while ((hi >> shift) != 0)
        ++shift;
    Extended product{(lo >> shift) | (hi << (64 - shift)), x.exponent + shift};
    const std::uint64_t dropped = lo & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t halfBit = std::uint64_t{1} << (shift - 1);
    roundNearestEven(product, (dropped & halfBit) != 0, (dropped & (halfBit - 1)) != 0);
    return product;
}

// x rounded to an integer, halves to the even neighbour; x below 2^62.
std::int64_t roundToInteger(Extended x) {
    if (x.exponent >= 0)
        return static_cast<std::int64_t>(x.mantissa << x.exponent);
    const int drop = -x.exponent;
    if (drop > 64)
        return 0; // below one half
    std::uint64_t integer = 0;
    std::uint64_t fraction = x.mantissa;
    if (drop < 64) {
        integer = x.mantissa >> drop;
        fraction = x.mantissa & ((std::uint64_t{1} << drop) - 1);
    }
    const std::uint64_t halfBit = std::uint64_t{1} << (drop - 1);
    if ((fraction & halfBit) != 0 && ((fraction & (halfBit - 1)) != 0 || (integer & 1) != 0))
        ++integer;
    return static_cast<std::int64_t>(integer);
}

} // namespace

int ProgressValue(std::int64_t i, std::int64_t from, std::int64_t to) {
    if (i <= from || to <= from)
        return 0;
    if (i >= to)
        return 100;
    const Extended q =
        quotient(static_cast<std::uint64_t>(i - from), static_cast<std::uint64_t>(to - from));
    return static_cast<int>(roundToInteger(times100(q)));
}

} // namespace creation
