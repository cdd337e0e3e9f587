// The bar position against the exact extended-precision reference, over any
// 32-bit range and any number in it. Half of the inputs aim at the numbers
// next to the points where the product is k + 1/2, where the two roundings
// decide.
#include "ProgressValueReference.h"
#include "creation/Creation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef ZARKEL_HAVE_EXTENDED_REFERENCE
    FuzzedDataProvider input(data, size);
    std::int64_t from = input.ConsumeIntegral<std::int32_t>();
    std::int64_t to = input.ConsumeIntegral<std::int32_t>();
    if (from == to)
        return 0;
    if (from > to)
        std::swap(from, to);
    const std::int64_t span = to - from;
    std::int64_t offset = 0;
    if (input.ConsumeBool()) {
        // Next to a half: k + 1/2 = 100 * offset / span.
        const std::int64_t k = input.ConsumeIntegralInRange<std::int64_t>(0, 99);
        const std::int64_t d = input.ConsumeIntegralInRange<std::int64_t>(-3, 3);
        offset = std::min(span, std::max<std::int64_t>(0, ((2 * k + 1) * span) / 200 + d));
    } else {
        offset = input.ConsumeIntegralInRange<std::int64_t>(0, span);
    }
    const std::int64_t i = from + offset;
    const int expected = testing_support::extendedReference(i, from, to);
    const int actual = creation::ProgressValue(i, from, to);
    if (actual != expected) {
        std::fprintf(stderr, "ProgressValue(%lld, %lld, %lld) = %d, extended precision gives %d\n",
                     static_cast<long long>(i), static_cast<long long>(from),
                     static_cast<long long>(to), actual, expected);
        std::abort();
    }
#else
    (void)data;
    (void)size;
#endif
    return 0;
}
