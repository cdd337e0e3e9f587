// What a box shows of a text too tall for the screen: the middle cut out,
// the message's words and both ends of the typed text kept.
#include "forms/Placement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// A monospaced box: lines of charsPerLine characters, lineHeight pixels
// each, an empty text one line high.
struct Monospaced {
    std::size_t charsPerLine;
    int lineHeight;

    int operator()(const std::u16string& text) const {
        const std::size_t lines =
            text.empty() ? 1 : (text.size() + charsPerLine - 1) / charsPerLine;
        return static_cast<int>(lines) * lineHeight;
    }
};

std::u16string typedNumberError(std::size_t digits) {
    std::u16string typed;
    for (std::size_t n = 0; n < digits; ++n)
        typed += static_cast<char16_t>(u'0' + (n + 1) % 10);
    return u"'" + typed + u"' is not a valid integer value.";
}

bool endsWith(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Fit {
    const char* tag;
    std::u16string text;
    Monospaced box;
    int maxHeight;
    std::u16string shown;
};

void PrintTo(const Fit& row, std::ostream* out) {
    *out << row.tag;
}

class FitBoxText : public testing::TestWithParam<Fit> {};

TEST_P(FitBoxText, CutsTheMiddleOfATextTooTallAndKeepsAsMuchAsFits) {
    const Fit& row = GetParam();
    EXPECT_EQ(forms::fitBoxText(row.text, row.maxHeight, row.box), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, FitBoxText,
    testing::Values(Fit{"short_text_whole", u"Done!", {40, 13}, 13, u"Done!"},
                    Fit{"exactly_as_tall_as_allowed",
                        std::u16string(80, u'x'),
                        {40, 13},
                        26,
                        std::u16string(80, u'x')},
                    // Two lines of 10: 17 characters around the ellipsis, the end's
                    // half the larger.
                    Fit{"one_line_too_many",
                        u"'123456789012345678901' is no number",
                        {10, 13},
                        26,
                        u"'1234567...no number"},
                    Fit{"empty_text", u"", {10, 13}, 13, u""},
                    // Too little room even for the ellipsis: it alone stands for the text.
                    Fit{"no_room", u"'123456789012345678901'", {10, 13}, 5, u"..."},
                    // A surrogate pair at either edge of the cut goes whole or not at
                    // all: of the two units beside the ellipsis, the beginning's would
                    // be half a pair.
                    Fit{"pairs_kept_whole",
                        u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
                        {5, 10},
                        10,
                        u"...\U0001F600"}),
    [](const testing::TestParamInfo<Fit>& info) { return std::string(info.param.tag); });

// The case that made a box taller than the screen: 20,000 digits typed in
// "From", on 640x480 in lines of about 45 characters.
TEST(FitBoxTextOfATypedNumber, KeepsTheMessageAndBothEndsOfTheNumberWithinTheHeight) {
    const std::u16string text = typedNumberError(20000);
    const Monospaced box{45, 13};
    const int maxHeight = 25 * 13;
    const std::u16string shown = forms::fitBoxText(text, maxHeight, box);
    EXPECT_LE(box(shown), maxHeight);
    EXPECT_EQ(shown.size(), 25u * 45u); // every line full: nothing more would fit
    EXPECT_EQ(shown.substr(0, 11), u"'1234567890");
    EXPECT_TRUE(endsWith(shown, u"7890' is not a valid integer value."));
    EXPECT_EQ(shown.find(u"..."), shown.size() / 2 - 1);
}

} // namespace
