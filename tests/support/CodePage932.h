// Names in the Japanese code page 932, whose double-byte characters may end
// in the backslash's byte 5C, and the fixture of the tests that need the
// system to read them in it.
//
// The rows that only take a lead-byte rule (the chooser's path rules, the
// stepping of rtl/Path.h) run with isCp932LeadByte on every system. The rows
// that reach the machine's file system need its ANSI code page to be 932: on
// Linux every system does (names are bytes, and '/' is never the second byte
// of a character), on Windows the suite is run a second time in a Japanese
// locale (ZARKEL_TEST_CODE_PAGE=932 in ctest), and outside that run the
// rows are skipped.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

// The lead bytes of code page 932 (Shift JIS as Windows has it).
inline bool isCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
}

// 表, 95 5C: ends in the backslash's byte.
inline const std::string kHyo = "\x95\x5c";
// データ表, 83 66 81 5B 83 5E 95 5C: a name whose last byte is 5C.
inline const std::string kDeetaHyo = "\x83\x66\x81\x5b\x83\x5e" + kHyo;
// ソフト, 83 5C 83 74 83 67: a name with 5C inside.
inline const std::string kSofuto = "\x83\x5c\x83\x74\x83\x67";
// ア, 83 41: a second byte that is the byte of 'A'.
inline const std::string kA = "\x83\x41";

// Whether the system's ANSI code page is 932.
inline bool systemInCodePage932() {
#ifdef _WIN32
    return GetACP() == 932;
#else
    return true;
#endif
}

// Runs the case only where the system reads 8-bit names in code page 932;
// fails in the run that asked for it (ZARKEL_TEST_CODE_PAGE=932) when the
// system is in another.
class InCodePage932 : public testing::Test {
protected:
    void SetUp() override {
        if (systemInCodePage932())
            return;
        const char* wanted = std::getenv("ZARKEL_TEST_CODE_PAGE");
        if (wanted != nullptr && std::string(wanted) == "932")
            FAIL() << "the system's ANSI code page is not 932 in this run";
        GTEST_SKIP() << "the system's ANSI code page is not 932";
    }
};

} // namespace testing_support
