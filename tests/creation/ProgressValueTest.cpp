#include "NamedCase.h"
#include "ProgressValueReference.h"
#include "creation/Creation.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iostream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

struct Range : NamedCase {
    std::int64_t from;
    std::int64_t to;
    std::vector<int> positions; // after each number from..to
};

class ProgressValueOfRun : public testing::TestWithParam<Range> {};

TEST_P(ProgressValueOfRun, MovesTheBarThroughTheseValues) {
    const Range& range = GetParam();
    std::vector<int> positions;
    for (std::int64_t i = range.from; i <= range.to; ++i)
        positions.push_back(creation::ProgressValue(i, range.from, range.to));
    EXPECT_EQ(positions, range.positions);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressValue, ProgressValueOfRun,
    testing::Values(Range{"one_to_five", 1, 5, {0, 25, 50, 75, 100}},
                    Range{"one_to_nine", 1, 9, {0, 12, 25, 38, 50, 62, 75, 88, 100}},
                    Range{"minus_two_to_two", -2, 2, {0, 25, 50, 75, 100}},
                    Range{"two_numbers", 7, 8, {0, 100}},
                    Range{"seven_to_ten", 7, 10, {0, 33, 67, 100}}),
    CaseName());

struct Point : NamedCase {
    std::int64_t i;
    std::int64_t from;
    std::int64_t to;
    int value;
};

class ProgressValueAt : public testing::TestWithParam<Point> {};

TEST_P(ProgressValueAt, RoundsTwiceToSixtyFourBitsThenHalvesToEven) {
    const Point& p = GetParam();
    EXPECT_EQ(creation::ProgressValue(p.i, p.from, p.to), p.value);
}

INSTANTIATE_TEST_SUITE_P(
    ProgressValue, ProgressValueAt,
    testing::Values(
        // 57 in double precision: the extended quotient lies just above 0.575.
        Point{"23_of_0_to_40", 23, 0, 40, 58},
        // 30 in exact arithmetic: the product rounds down to 29.5, then to even.
        Point{"59_of_0_to_200", 59, 0, 200, 29},
        // 61 when halves go away from zero.
        Point{"121_of_0_to_200", 121, 0, 200, 60}, Point{"exact_half_to_even_down", 1, 0, 8, 12},
        Point{"exact_half_to_even_up", 3, 0, 8, 38},
        Point{"first_of_widest_range", INT32_MIN, INT32_MIN, INT32_MAX, 0},
        Point{"second_of_widest_range", INT32_MIN + 1, INT32_MIN, INT32_MAX, 0},
        Point{"middle_of_widest_range", -1, INT32_MIN, INT32_MAX, 50},
        Point{"next_to_last_of_widest_range", INT32_MAX - 1, INT32_MIN, INT32_MAX, 100},
        Point{"last_of_widest_range", INT32_MAX, INT32_MIN, INT32_MAX, 100}),
    CaseName());

#if LDBL_MANT_DIG == 64

using testing_support::extendedReference;

// Every span whose count fits in 32 bits is a candidate; the deterministic
// set covers every number of the short spans, and for the long ones the
// ends, the middle, random numbers and the numbers nearest each point where
// the exact product is k + 1/2, where the two roundings decide.
TEST(ProgressValue, EqualsTheExtendedPrecisionResultOverManyRanges) {
    std::uint64_t ranges = 0;
    std::uint64_t values = 0;
    int mismatches = 0;
    std::mt19937_64 random(20240611);
    const auto verify = [&](std::int64_t from, std::int64_t to, std::int64_t i) {
        ++values;
        const int expected = extendedReference(i, from, to);
        const int actual = creation::ProgressValue(i, from, to);
        if (actual != expected && ++mismatches <= 20) {
            ADD_FAILURE() << "i " << i << " of " << from << ".." << to << ": " << actual
                          << ", extended precision gives " << expected;
        }
    };
    const auto verifySpan = [&](std::int64_t span, bool everyNumber) {
        ++ranges;
        // Place the range anywhere in the 32-bit numbers; only i - from counts.
        const std::int64_t room = (std::int64_t{1} << 32) - 1 - span;
        const std::int64_t from = INT32_MIN + static_cast<std::int64_t>(random() % (room + 1));
        const std::int64_t to = from + span;
        if (everyNumber) {
            for (std::int64_t k = 0; k <= span; ++k)
                verify(from, to, from + k);
            return;
        }
        for (const std::int64_t k :
             {std::int64_t{0}, std::int64_t{1}, std::int64_t{2}, span / 2 - 1, span / 2,
              span / 2 + 1, span - 2, span - 1, span})
            verify(from, to, from + k);
        for (int n = 0; n < 100; ++n)
            verify(from, to, from + static_cast<std::int64_t>(random() % (span + 1)));
        // Nearest numbers to each product k + 1/2: k + 1/2 = 100 * m / span.
        for (std::int64_t k = 0; k < 100; ++k) {
            const std::int64_t m = ((2 * k + 1) * span) / 200;
            for (std::int64_t d = -2; d <= 2; ++d) {
                if (m + d >= 0 && m + d <= span)
                    verify(from, to, from + m + d);
            }
        }
    };

    for (std::int64_t span = 1; span <= 1000; ++span)
        verifySpan(span, true);
    constexpr std::int64_t kWidest = (std::int64_t{1} << 32) - 1;
    for (std::int64_t d = 0; d < 300; ++d) {
        verifySpan(kWidest - d, false);                       // near the widest range
        verifySpan((std::int64_t{1} << 31) - 150 + d, false); // around the 31-bit limit
        verifySpan((std::int64_t{1} << 32) - 600 - d, false);
    }
    for (int shift = 10; shift < 32; ++shift) {
        for (std::int64_t d = -3; d <= 3; ++d)
            verifySpan((std::int64_t{1} << shift) + d, false);
    }
    for (int n = 0; n < 5000; ++n)
        verifySpan(1 + static_cast<std::int64_t>(random() % kWidest), false);
    for (int n = 0; n < 2000; ++n) // multiples of 200, where exact halves lie
        verifySpan(200 * (1 + static_cast<std::int64_t>(random() % (kWidest / 200))), false);

    std::cout << "compared " << values << " values over " << ranges << " ranges, " << mismatches
              << " differed\n";
    EXPECT_EQ(mismatches, 0);
}

#else

TEST(ProgressValue, EqualsTheExtendedPrecisionResultOverManyRanges) {
    GTEST_SKIP() << "long double has no 64-bit mantissa here";
}

#endif

} // namespace
