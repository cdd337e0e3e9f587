// Reading 8-bit paths character by character: the rows take the lead bytes
// of code page 932 (or none) and run on every system.

#include "rtl/Path.h"

#include "CodePage932.h"
#include "NamedCase.h"
#include "Platform.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::CaseName;
using testing_support::isCp932LeadByte;
using testing_support::kA;
using testing_support::kDeetaHyo;
using testing_support::kHyo;
using testing_support::kSofuto;
using testing_support::NamedCase;

constexpr std::size_t npos = std::string_view::npos;

struct StepCase : NamedCase {
    rtl::LeadByteTest leadByte;
    std::string text;
    std::size_t firstBackslash; // findChar from 0
    std::size_t lastChar;       // lastCharPos
    bool endsInBackslash;
};

class PathSteps : public testing::TestWithParam<StepCase> {};

TEST_P(PathSteps, FindTheSeparatorOnlyAsACharacterOfItsOwn) {
    const StepCase& c = GetParam();
    EXPECT_EQ(rtl::findChar(c.text, '\\', 0, c.leadByte), c.firstBackslash);
    EXPECT_EQ(rtl::lastCharPos(c.text, c.leadByte), c.lastChar);
    EXPECT_EQ(rtl::endsWithChar(c.text, '\\', c.leadByte), c.endsInBackslash);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PathSteps,
    testing::Values(
        // C:\データ表: 表 is 95 5C, its last byte the backslash's.
        StepCase{"name_ending_in_5c", isCp932LeadByte, "C:\\" + kDeetaHyo, 2, 9, false},
        // The same bytes in a code page of single bytes end in a backslash.
        StepCase{"same_bytes_single_byte", nullptr, "C:\\" + kDeetaHyo, 2, 10, true},
        // ソフト: 5C second in the name; the separator is found after it.
        StepCase{"5c_inside_a_name", isCp932LeadByte, kSofuto + "\\x", 6, 7, false},
        StepCase{"5c_inside_single_byte", nullptr, kSofuto + "\\x", 1, 7, false},
        StepCase{"separator_after_5c_name", isCp932LeadByte, kHyo + "\\", 2, 2, true},
        StepCase{"drive_root", isCp932LeadByte, "C:\\", 2, 2, true},
        // A lead byte at the very end stands alone.
        StepCase{"lone_lead_byte_at_end", isCp932LeadByte, "a\x95", npos, 1, false},
        StepCase{"empty", isCp932LeadByte, "", npos, npos, false}),
    CaseName());

TEST(PathStepsFrom, NextCharStepsOverBothBytes) {
    const std::string text = "a" + kHyo + "b";
    EXPECT_EQ(rtl::nextCharPos(text, 0, isCp932LeadByte), 1u);
    EXPECT_EQ(rtl::nextCharPos(text, 1, isCp932LeadByte), 3u);
    EXPECT_EQ(rtl::nextCharPos(text, 3, isCp932LeadByte), 4u);
    EXPECT_EQ(rtl::nextCharPos(text, 1, nullptr), 2u);
    // From a start inside the text the search goes on character by character.
    EXPECT_EQ(rtl::findChar(kHyo + kSofuto + "\\", '\\', 2, isCp932LeadByte), 8u);
    EXPECT_EQ(rtl::findChar(kA + "A", 'A', 0, isCp932LeadByte), 2u);
}

// The system's own rule: on Windows the lead bytes of its ANSI code page
// (those of 932 in the Japanese run), elsewhere none.
TEST(AnsiLeadBytes, AreTheSystemCodePages) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        if (!testing_support::kWindows) {
            EXPECT_FALSE(rtl::isAnsiLeadByte(b)) << byte;
        } else if (testing_support::systemInCodePage932()) {
            EXPECT_EQ(rtl::isAnsiLeadByte(b), isCp932LeadByte(b)) << byte;
        }
        if (byte < 0x80) {
            EXPECT_FALSE(rtl::isAnsiLeadByte(b)) << byte;
        }
    }
    EXPECT_EQ(rtl::endsWithPathDelim(std::string("x") + rtl::PathDelim), true);
    EXPECT_EQ(rtl::endsWithPathDelim("x"), false);
}

} // namespace
