// The face and pixel height a layout table's font comes to on a screen.
#include "forms/LayoutFont.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct HeightCase {
    const char* tag;
    int storedHeight;
    int pixelsPerInch;
    int pixels;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const HeightCase& row, std::ostream* out) {
    *out << row.tag;
}

class PixelHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(PixelHeight, ScalesTheDesignHeightToTheScreen) {
    const HeightCase& c = GetParam();
    forms::Font font = forms::kWindowFont;
    font.height = c.storedHeight;
    EXPECT_EQ(forms::pixelHeight(font, c.pixelsPerInch), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Heights, PixelHeight,
                         testing::Values(HeightCase{"DesignScreen", -11, 96, 11},
                                         // 11 * 120 / 96 = 13.75.
                                         HeightCase{"LargeFonts", -11, 120, 14},
                                         // 11 * 144 / 96 = 16.5: a half rounds up.
                                         HeightCase{"HalfRoundsUp", -11, 144, 17},
                                         // 11 * 72 / 96 = 8.25.
                                         HeightCase{"SmallerScreen", -11, 72, 8},
                                         HeightCase{"PositiveHeightTheSame", 11, 120, 14},
                                         HeightCase{"NeverBelowOnePixel", -1, 40, 1},
                                         HeightCase{"NoHeightIsOnePixel", 0, 96, 1}),
                         [](const testing::TestParamInfo<HeightCase>& info) {
                             return std::string(info.param.tag);
                         });

TEST(FaceOf, DefaultIsTheDesignFace) {
    EXPECT_STREQ(forms::faceOf("Default"), "MS Sans Serif");
}

TEST(FaceOf, OtherNamesAsStored) {
    for (const char* name : {"MS Sans Serif", "Arial", "default", "Default ", ""}) {
        EXPECT_STREQ(forms::faceOf(name), name);
    }
}

} // namespace
