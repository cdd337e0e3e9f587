#include "rtl/Convert.h"

#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace rtl {

namespace {

[[noreturn]] void raiseNotAnInteger(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// "$" already read at pos: one or more hexadecimal digits, at most eight of
// them significant, taken as a 32-bit pattern.
std::int32_t readHex(const std::string& text, std::size_t pos) {
    if (pos == text.size())
        raiseNotAnInteger(text);
    std::uint32_t pattern = 0;
    int significant = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hexDigitValue(text[pos]);
        if (digit < 0)
            raiseNotAnInteger(text);
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            raiseNotAnInteger(text);
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    // Two's complement reading of the pattern, spelt out so that it does not
    // depend on how the compiler converts out-of-range values.
    if (pattern <= 0x7FFFFFFFu)
        return static_cast<std::int32_t>(pattern);
    return -static_cast<std::int32_t>(~pattern) - 1;
}

// An optional sign and one or more decimal digits from pos, in
// -2147483647..2147483647.
std::int32_t readDecimal(const std::string& text, std::size_t pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        raiseNotAnInteger(text);
    constexpr std::int64_t kLimit = 2147483647;
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!isDecimalDigit(text[pos]))
            raiseNotAnInteger(text);
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > kLimit)
            raiseNotAnInteger(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::int32_t StrToInt(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size() && text[pos] == '$')
        return readHex(text, pos + 1);
    return readDecimal(text, pos);
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

} // namespace rtl
