// Texts of the input/output errors shown when a drive or directory cannot be
// entered, chosen by error number.
#pragma once

#include <string>

namespace rtl {

// Error numbers that have a text of their own.
enum IoErrorCode : int {
    kFileNotFound = 2,
    kInvalidFilename = 3,
    kTooManyOpenFiles = 4,
    kFileAccessDenied = 5,
    kReadBeyondEnd = 100,
    kDiskFull = 101,
    kInvalidNumericInput = 106,
};

// "File not found" for 2, ... ; "I/O error <n>" for any number without a text.
std::string IoErrorText(int errorCode);

// Maps the operating system's error number (errno on POSIX, GetLastError on
// Windows) onto the number that chooses the text; numbers without a text of
// their own pass through unchanged.
int IoErrorCodeFromSystem(int systemError);

// The text for the operating system's error number: the text of the number
// it maps onto, or "I/O error <n>" with the system's own number when it maps
// onto none, even where that number equals one of the codes above (EIO is 5
// on Linux, yet is no "File access denied"). Raise with
// EInOutError(IoErrorCodeFromSystem(e), IoErrorTextFromSystem(e)).
std::string IoErrorTextFromSystem(int systemError);

} // namespace rtl
