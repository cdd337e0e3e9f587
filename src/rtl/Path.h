// The path separator of the file system the program runs on, and how to
// read an 8-bit path character by character in the system's ANSI code page.
//
// The double-byte code pages of Windows (Japanese 932, Simplified Chinese
// 936, Korean 949, Traditional Chinese 950) write many characters as a lead
// byte and a second byte, and the second byte may be any byte from 0x40 up:
// the backslash 0x5C among them (表 is 95 5C and ソ is 83 5C in code page
// 932). A search for the separator must therefore step over those
// characters, never look at single bytes. The names themselves stay as they
// are, byte for byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace rtl {

#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif

// Tells whether a byte begins a two-byte character of a code page. A null
// test stands for a code page of single bytes only.
using LeadByteTest = bool (*)(unsigned char byte);

// The lead bytes of the system's ANSI code page, the one every 8-bit name
// of the program is in. On Windows the system answers (IsDBCSLeadByteEx);
// elsewhere names are UTF-8, where no byte of a character of several bytes
// is below 0x80, so no such byte can be taken for '/' and none is a lead
// byte here.
bool isAnsiLeadByte(unsigned char byte);

// The position after the character that starts at i: a lead byte and the
// byte after it are one character (a lead byte at the very end stands
// alone).
std::size_t nextCharPos(std::string_view text, std::size_t i, LeadByteTest leadByte);

// The position of the first character c at or after start (which begins a
// character), or std::string_view::npos. The second byte of a two-byte
// character is never taken for c.
std::size_t findChar(std::string_view text, char c, std::size_t start, LeadByteTest leadByte);

// The position where the last character of text begins; npos for an empty
// text.
std::size_t lastCharPos(std::string_view text, LeadByteTest leadByte);

// Whether the last character of text is the single byte c.
bool endsWithChar(std::string_view text, char c, LeadByteTest leadByte);

// Whether path ends in the system's separator (PathDelim), read in the
// system's ANSI code page: "C:\" does, "C:\データ表" (its last byte 5C) does
// not.
bool endsWithPathDelim(std::string_view path);

} // namespace rtl
