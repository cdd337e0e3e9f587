// Text to integer and back, as the user's fields are read and the numbered
// directory names are written.
#pragma once

#include <cstdint>
#include <string>

namespace rtl {

// Reads a signed 32-bit integer: leading blanks (code 32 only), then either
// an optional sign and decimal digits in -2147483647..2147483647, or "$" and
// one to eight significant hexadecimal digits taken as a 32-bit pattern;
// nothing may follow. Anything else raises EConvertError with the message
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(const std::string& text);

// Decimal form: digits, a leading "-" when negative, no leading zeros.
std::string IntToStr(std::int32_t value);

} // namespace rtl
