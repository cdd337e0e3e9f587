// The bar position as the x87 unit computes it in its default rounding:
// the quotient and the product each rounded to the 80-bit extended format,
// then to the nearest integer with halves to even. Only where long double
// is that format (LDBL_MANT_DIG == 64); the unit tests and the fuzz target
// compare creation::ProgressValue with it.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#if LDBL_MANT_DIG == 64
#define ZARKEL_HAVE_EXTENDED_REFERENCE 1

namespace testing_support {

inline int extendedReference(std::int64_t i, std::int64_t from, std::int64_t to) {
    const long double quotient =
        static_cast<long double>(i - from) / static_cast<long double>(to - from);
    const long double product = quotient * 100.0L;
    return static_cast<int>(std::nearbyint(product));
}

} // namespace testing_support

#endif
