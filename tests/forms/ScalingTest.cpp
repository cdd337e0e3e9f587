// How the windows scale their design by the text height of their font.
#include "forms/WindowLayout.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct ScaleCase {
    const char* tag;
    int textHeight;
    forms::Bounds design;
    forms::Bounds scaled;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const ScaleCase& row, std::ostream* out) {
    *out << row.tag;
}

class ScaleBounds : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleBounds, ScalesEachEdge) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(forms::scaleBounds(c.design, c.textHeight), c.scaled);
}

INSTANTIATE_TEST_SUITE_P(
    Scaling, ScaleBounds,
    testing::Values(
        ScaleCase{"DesignHeightKeepsBounds", 13, {162, 166, 183, 21}, {162, 166, 183, 21}},
        // 16/13: edges 2.46, 12.31, 195.69, 254.77 round to 2, 12, 196, 255.
        ScaleCase{"LargerFontEdgesRounded", 16, {2, 10, 157, 197}, {2, 12, 194, 243}},
        // A single pixel at twice the design is two pixels.
        ScaleCase{"OnePixelDoubled", 26, {0, 0, 1, 1}, {0, 0, 2, 2}},
        ScaleCase{"TwiceTheDesign", 26, {69, 8, 206, 13}, {138, 16, 412, 26}},
        // Touching controls still touch: 160 + 185 = 345 = 2 + 343.
        ScaleCase{"SmallerFont", 12, {160, 10, 185, 53}, {148, 9, 170, 49}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.tag); });

struct MulDivCase {
    const char* tag;
    int a;
    int b;
    int c;
    int result;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const MulDivCase& row, std::ostream* out) {
    *out << row.tag;
}

class MulDivRounding : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivRounding, RoundsHalvesAwayFromZero) {
    const MulDivCase& c = GetParam();
    EXPECT_EQ(forms::MulDiv(c.a, c.b, c.c), c.result);
}

INSTANTIATE_TEST_SUITE_P(Scaling, MulDivRounding,
                         // 13 is odd, so a scaled edge never ends on a half; other divisors do.
                         testing::Values(MulDivCase{"HalfRoundsUp", 5, 3, 6, 3},
                                         MulDivCase{"JustBelowAHalfRoundsDown", 49, 1, 100, 0},
                                         MulDivCase{"NegativeHalfRoundsDown", -13, 1, 2, -7},
                                         MulDivCase{"HalfWithANegativeDivisor", 5, 3, -6, -3},
                                         MulDivCase{"ProductBeyondInt", INT_MAX, 2, 2, INT_MAX}),
                         [](const testing::TestParamInfo<MulDivCase>& info) {
                             return std::string(info.param.tag);
                         });

} // namespace
