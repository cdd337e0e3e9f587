#include "NamedCase.h"
#include "Platform.h"
#include "rtl/Exceptions.h"
#include "rtl/IoErrors.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

struct BoxText : NamedCase {
    std::string message;
    std::string shown;
};

class ErrorBoxTextOf : public testing::TestWithParam<BoxText> {};

TEST_P(ErrorBoxTextOf, AddsAFullStopOnlyAfterCodesAboveIt) {
    EXPECT_EQ(rtl::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorBoxText, ErrorBoxTextOf,
    testing::Values(BoxText{"empty_stays_empty", "", ""}, BoxText{"letter", "abc", "abc."},
                    BoxText{"full_stop_stays", "abc.", "abc."},
                    BoxText{"exclamation_below", "abc!", "abc!"},
                    BoxText{"bracket_below", "abc)", "abc)"},
                    BoxText{"minus_below", "abc-", "abc-"}, BoxText{"space_below", "abc ", "abc "},
                    BoxText{"slash_above", "abc/", "abc/."},
                    BoxText{"digit_above", "abc0", "abc0."}, BoxText{"quote_below", "'x'", "'x'"},
                    BoxText{"high_byte_above", "caf\xe9", "caf\xe9."},
                    BoxText{"conversion_error", "'7 ' is not a valid integer value",
                            "'7 ' is not a valid integer value."},
                    BoxText{"lone_full_stop", ".", "."}),
    CaseName());

// The message is kept as the string it is; only what(), a C string, stops at
// an embedded NUL.
TEST(ExceptionMessage, KeepsTheWholeTextPastAnEmbeddedNul) {
    using namespace std::string_literals;
    const std::string typed = "'7\0' is not a valid integer value"s;
    try {
        throw rtl::EConvertError(typed);
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), typed);
        EXPECT_STREQ(error.what(), "'7");
        EXPECT_EQ(rtl::ErrorBoxText(error.Message()), typed + ".");
        // A copy, as a handler may keep, holds it whole too.
        const rtl::Exception copy(error);
        EXPECT_EQ(copy.Message(), typed);
    }
}

// What the front ends' error boxes show for an error that escaped a handler.
TEST(ExceptionMessage, OfAnyErrorKeepsTheRunTimeRoutinesMessagesWhole) {
    using namespace std::string_literals;
    const std::string typed = "'7\0' is not a valid integer value"s;
    const rtl::EConvertError own(typed);
    const std::exception& asStd = own;
    EXPECT_EQ(rtl::messageOf(asStd), typed);
    EXPECT_EQ(rtl::messageOf(std::runtime_error("disk on fire")), "disk on fire");
}

struct IoText : NamedCase {
    int code;
    const char* text;
};

class IoErrorTextOf : public testing::TestWithParam<IoText> {};

TEST_P(IoErrorTextOf, ChosenByNumber) {
    EXPECT_EQ(rtl::ioErrorText(GetParam().code), GetParam().text);
    // The error raised for a directory that cannot be entered carries both.
    const rtl::EInOutError error(GetParam().code);
    EXPECT_EQ(error.ErrorCode(), GetParam().code);
    EXPECT_EQ(std::string(error.what()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    IoErrorText, IoErrorTextOf,
    testing::Values(IoText{"file_not_found", 2, "File not found"},
                    IoText{"invalid_filename", 3, "Invalid filename"},
                    IoText{"too_many_open_files", 4, "Too many open files"},
                    IoText{"access_denied", 5, "File access denied"},
                    IoText{"read_beyond_end", 100, "Read beyond end of file"},
                    IoText{"disk_full", 101, "Disk full"},
                    IoText{"invalid_numeric_input", 106, "Invalid numeric input"},
                    IoText{"other_one", 1, "I/O error 1"}, IoText{"other_six", 6, "I/O error 6"},
                    IoText{"other_102", 102, "I/O error 102"},
                    IoText{"other_zero", 0, "I/O error 0"},
                    IoText{"other_negative", -1, "I/O error -1"}),
    CaseName());

// A system error number and what it maps onto, on one platform.
struct Mapping {
    int systemError;
    int code;
    std::string text;
};

struct SystemError : NamedCase {
    Mapping posix;   // errno
    Mapping windows; // GetLastError
};

class IoErrorFromSystem : public testing::TestWithParam<SystemError> {};

TEST_P(IoErrorFromSystem, MapsOntoTheNumberThatChoosesTheText) {
    const Mapping& mapping = testing_support::PerPlatform(GetParam().posix, GetParam().windows);
    EXPECT_EQ(rtl::ioErrorCodeFromSystem(mapping.systemError), mapping.code);
    EXPECT_EQ(rtl::ioErrorTextFromSystem(mapping.systemError), mapping.text);
}

// Whatever the system's number, the error raised for it carries a code whose
// own text is its message.
TEST(IoErrorFromSystem, CodeAndTextAgreeForEveryErrno) {
    for (int systemError = 1; systemError < 4096; ++systemError) {
        const rtl::EInOutError error(rtl::ioErrorCodeFromSystem(systemError),
                                     rtl::ioErrorTextFromSystem(systemError));
        EXPECT_EQ(rtl::ioErrorText(error.ErrorCode()), error.Message()) << "errno " << systemError;
    }
}

// On Linux the errno values that stand for one of the texts map onto its
// number and any other errno is kept as its negative, even where the
// positive value would have a text of its own. On Windows the system's
// numbers are the numbers that choose the texts, so each passes through,
// and one without a text of its own gets the general text.
namespace winerror = testing_support::winerror;
INSTANTIATE_TEST_SUITE_P(
    IoErrorCodeFromSystem, IoErrorFromSystem,
    testing::Values(
        SystemError{"not_found",
                    {ENOENT, 2, "File not found"},
                    {winerror::kFileNotFound, 2, "File not found"}},
        // A path through a file, or a missing parent on Windows.
        SystemError{"path_not_found",
                    {ENOTDIR, 3, "Invalid filename"},
                    {winerror::kPathNotFound, 3, "Invalid filename"}},
        SystemError{"name_too_long",
                    {ENAMETOOLONG, 3, "Invalid filename"},
                    {winerror::kFilenameExcedRange, 206, "I/O error 206"}},
        SystemError{"too_many_files",
                    {EMFILE, 4, "Too many open files"},
                    {winerror::kTooManyOpenFiles, 4, "Too many open files"}},
        SystemError{"too_many_files_in_system",
                    {ENFILE, 4, "Too many open files"},
                    {winerror::kTooManyOpenFiles, 4, "Too many open files"}},
        SystemError{"access_denied",
                    {EACCES, 5, "File access denied"},
                    {winerror::kAccessDenied, 5, "File access denied"}},
        SystemError{"not_permitted",
                    {EPERM, 5, "File access denied"},
                    {winerror::kPrivilegeNotHeld, 1314, "I/O error 1314"}},
        SystemError{
            "disk_full", {ENOSPC, 101, "Disk full"}, {winerror::kDiskFull, 112, "I/O error 112"}},
        SystemError{"loop",
                    {ELOOP, -ELOOP, "I/O error -" + std::to_string(ELOOP)},
                    {winerror::kCantResolveFilename, 1921, "I/O error 1921"}},
        SystemError{"input_output",
                    {EIO, -EIO, "I/O error -" + std::to_string(EIO)},
                    {winerror::kIoDevice, 1117, "I/O error 1117"}},
        SystemError{"interrupted",
                    {EINTR, -EINTR, "I/O error -" + std::to_string(EINTR)},
                    {winerror::kOperationAborted, 995, "I/O error 995"}},
        SystemError{"network_unreachable",
                    {ENETUNREACH, -ENETUNREACH, "I/O error -" + std::to_string(ENETUNREACH)},
                    {winerror::kNetworkUnreachable, 1231, "I/O error 1231"}}),
    CaseName());

} // namespace
