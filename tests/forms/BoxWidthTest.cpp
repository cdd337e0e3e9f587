// How wide a message box is: for its text, its button and its caption.
#include "forms/Placement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct BoxWidthCase {
    const char* tag;
    int contentWidth;
    int buttonRowWidth;
    int captionTextWidth;
    int captionButtonWidth;
    int clientWidth;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const BoxWidthCase& row, std::ostream* out) {
    *out << row.tag;
}

class BoxClientWidth : public testing::TestWithParam<BoxWidthCase> {};

TEST_P(BoxClientWidth, IsTheWidestOfTextButtonAndCaption) {
    const BoxWidthCase& c = GetParam();
    EXPECT_EQ(
        forms::boxClientWidth(c.contentWidth, c.buttonRowWidth,
                              forms::boxCaptionWidth(c.captionTextWidth, c.captionButtonWidth)),
        c.clientWidth);
}

INSTANTIATE_TEST_SUITE_P(Placement, BoxClientWidth,
                         testing::Values(
                             // "Zarkel" over "Done": the title and three caption buttons.
                             BoxWidthCase{"CaptionOverShortText", 40, 91, 38, 25, 113},
                             // An empty text: the button with its margins.
                             BoxWidthCase{"ButtonOverEmptyText", 12, 91, 38, 16, 91},
                             // A long text wraps at half of a 1024 wide screen, margins beside.
                             BoxWidthCase{"TextWrappedAtHalfTheScreen", 536, 91, 38, 18, 536},
                             // At 192 dpi the caption buttons are twice as wide.
                             BoxWidthCase{"WideCaptionButtons", 120, 182, 76, 36, 184},
                             BoxWidthCase{"CaptionOnlyJustWider", 91, 91, 38, 18, 92}),
                         [](const testing::TestParamInfo<BoxWidthCase>& info) {
                             return std::string(info.param.tag);
                         });

} // namespace
