// The grammar of the integers the user types, written apart from
// rtl::StrToInt so that the fuzz targets can check it and the commands built
// on it: any number of blanks (code 32 only), then an optional sign and
// decimal digits within -2147483647..2147483647, or "$" and hexadecimal
// digits with at most eight significant ones taken as a 32-bit pattern, then
// the end of the text. Everything else is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace integer_grammar {

struct Reading {
    bool valid;
    std::int32_t value;
};

inline constexpr Reading kInvalid{false, 0};

inline int hexValue(unsigned char c) {
    const char* const digits = "0123456789abcdef";
    for (int d = 0; d < 16; ++d) {
        if (c == static_cast<unsigned char>(digits[d]) ||
            (d >= 10 && c == static_cast<unsigned char>(digits[d] - 'a' + 'A')))
            return d;
    }
    return -1;
}

// The model: the text as a sequence of parts, each checked on its own.
inline Reading model(const std::string& text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos)
        return kInvalid; // empty or blanks only
    const std::string rest = text.substr(pos);
    if (rest[0] == '$') {
        const std::string digits = rest.substr(1);
        if (digits.empty())
            return kInvalid;
        for (const char c : digits) {
            if (hexValue(static_cast<unsigned char>(c)) < 0)
                return kInvalid;
        }
        const std::size_t first = digits.find_first_not_of('0');
        const std::string significant =
            first == std::string::npos ? std::string() : digits.substr(first);
        if (significant.size() > 8)
            return kInvalid;
        std::uint64_t pattern = 0;
        for (const char c : significant)
            pattern =
                pattern * 16 + static_cast<std::uint64_t>(hexValue(static_cast<unsigned char>(c)));
        // The 32-bit pattern read as two's complement.
        const std::int64_t value = pattern >= 0x80000000u
                                       ? static_cast<std::int64_t>(pattern) - 0x100000000
                                       : static_cast<std::int64_t>(pattern);
        return {true, static_cast<std::int32_t>(value)};
    }
    std::size_t start = 0;
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        start = 1;
    }
    const std::string digits = rest.substr(start);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        return kInvalid;
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant =
        first == std::string::npos ? std::string() : digits.substr(first);
    // Compared as digit strings: no arithmetic that could overflow.
    const std::string largest = "2147483647";
    if (significant.size() > largest.size() ||
        (significant.size() == largest.size() && significant > largest))
        return kInvalid; // -2147483648 included
    std::int64_t magnitude = 0;
    for (const char c : significant)
        magnitude = magnitude * 10 + (c - '0');
    return {true, static_cast<std::int32_t>(negative ? -magnitude : magnitude)};
}

} // namespace integer_grammar
