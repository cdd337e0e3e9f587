#include "rtl/Convert.h"

#include "NamedCase.h"
#include "rtl/Exceptions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

struct Accepted : NamedCase {
    std::string text;
    std::int32_t value;
};

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, ReadsTheValue) {
    EXPECT_EQ(rtl::StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    StrToInt, StrToIntAccepts,
    testing::Values(
        Accepted{"zero", "0", 0}, Accepted{"plain", "7", 7}, Accepted{"leading_spaces", "   7", 7},
        Accepted{"plus", "+7", 7}, Accepted{"minus", "-7", -7}, Accepted{"minus_zero", "-0", 0},
        Accepted{"leading_zeros", "007", 7},
        Accepted{"many_leading_zeros", "000000000002147483647", 2147483647},
        Accepted{"max", "2147483647", 2147483647},
        Accepted{"min_decimal", "-2147483647", -2147483647},
        Accepted{"space_then_sign", " -12", -12}, Accepted{"hex", "$1F", 31},
        Accepted{"hex_lower_case", "$1f", 31}, Accepted{"hex_after_spaces", "  $10", 16},
        Accepted{"hex_all_ones", "$FFFFFFFF", -1}, Accepted{"hex_sign_bit", "$80000000", INT32_MIN},
        Accepted{"hex_max", "$7FFFFFFF", 2147483647},
        Accepted{"hex_leading_zeros_not_counted", "$00000000FF", 255},
        Accepted{"hex_zeros_then_eight_digits", "$000FFFFFFFE", -2},
        Accepted{"hex_only_zeros", "$0000000000000", 0}),
    CaseName());

struct Refused : NamedCase {
    std::string text;
};

class StrToIntRefuses : public testing::TestWithParam<Refused> {};

TEST_P(StrToIntRefuses, RaisesTheConversionErrorWithTheTextAsTyped) {
    const std::string& text = GetParam().text;
    try {
        const std::int32_t value = rtl::StrToInt(text);
        ADD_FAILURE() << "read as " << value;
    } catch (const rtl::EConvertError& error) {
        const std::string message = "'" + text + "' is not a valid integer value";
        // The message is the text as typed, NUL included; what(), a C
        // string, reads up to the first NUL.
        EXPECT_EQ(error.Message(), message);
        EXPECT_EQ(std::string(error.what()), std::string(message.c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    StrToInt, StrToIntRefuses,
    testing::Values(Refused{"empty", ""}, Refused{"only_spaces", "   "}, Refused{"lone_minus", "-"},
                    Refused{"lone_plus", "+"}, Refused{"lone_dollar", "$"},
                    Refused{"leading_tab", "\t7"}, Refused{"trailing_space", "7 "},
                    Refused{"space_after_sign", "- 7"}, Refused{"double_sign", "--7"},
                    Refused{"above_max", "2147483648"}, Refused{"int32_min", "-2147483648"},
                    Refused{"far_above_max", "99999999999999999999999"},
                    Refused{"nine_hex_digits", "$123456789"},
                    Refused{"nine_hex_digits_after_zeros", "$00123456789"},
                    Refused{"minus_dollar", "-$1"}, Refused{"plus_dollar", "+$1"},
                    Refused{"c_hex_prefix", "0x1F"}, Refused{"hex_without_dollar", "1F"},
                    Refused{"bad_hex_digit", "$1G"}, Refused{"space_after_dollar", "$ 1"},
                    Refused{"hex_trailing_space", "$1F "}, Refused{"decimal_point", "7.0"},
                    Refused{"exponent", "1e3"}, Refused{"letters_after", "12a"},
                    Refused{"embedded_nul", std::string("7\0", 2)},
                    Refused{"non_ascii_digit", "\xd9\xa1"}),
    CaseName());

struct Written : NamedCase {
    std::int32_t value;
    const char* text;
};

class IntToStrWrites : public testing::TestWithParam<Written> {};

TEST_P(IntToStrWrites, TheDecimalForm) {
    EXPECT_EQ(rtl::IntToStr(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(IntToStr, IntToStrWrites,
                         testing::Values(Written{"zero", 0, "0"}, Written{"one", 1, "1"},
                                         Written{"ten", 10, "10"}, Written{"negative", -3, "-3"},
                                         Written{"max", 2147483647, "2147483647"},
                                         Written{"min", INT32_MIN, "-2147483648"}),
                         CaseName());

} // namespace
