// Where a window goes when it opens centred, and how wide a message box's
// text may grow.
#include "forms/Placement.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct CentreCase {
    const char* tag;
    int screenWidth;
    int screenHeight;
    int outerWidth;
    int outerHeight;
    forms::Point expected;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const CentreCase& row, std::ostream* out) {
    *out << row.tag;
}

class CentredOrigin : public testing::TestWithParam<CentreCase> {};

TEST_P(CentredOrigin, IsHalfTheRoomLeftTruncatedAndNeverNegative) {
    const CentreCase& c = GetParam();
    EXPECT_EQ(forms::centredOrigin(c.screenWidth, c.screenHeight, c.outerWidth, c.outerHeight),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, CentredOrigin,
    testing::Values(CentreCase{"MainWindowOn1024x768", 1024, 768, 357, 259, {333, 254}},
                    CentreCase{"OddRoomTruncates", 1024, 768, 229, 55, {397, 356}},
                    CentreCase{"WiderThanTheScreen", 640, 480, 800, 600, {0, 0}},
                    CentreCase{"TallerOnly", 1280, 200, 300, 260, {490, 0}}),
    [](const testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.tag); });

TEST(MessageTextWidth, IsHalfTheScreenWidth) {
    EXPECT_EQ(forms::messageTextWidth(1024), 512);
    EXPECT_EQ(forms::messageTextWidth(1279), 639);
}

} // namespace
