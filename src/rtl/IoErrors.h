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
std::string ioErrorText(int errorCode);

// Maps the operating system's error number onto the number that chooses the
// text (the platform file defines it). Windows' own numbers are the ones the
// texts belong to and pass through unchanged. An errno that stands for one
// of the texts maps onto its number; any other errno is kept as its
// negative, since the same positive value may belong to a text of its own
// (EIO is 5 on Linux, yet no "File access denied"): no errno can then be
// read as one of those numbers, and the errno can still be read off the
// text ("I/O error -5").
int ioErrorCodeFromSystem(int systemError);

// ioErrorText(ioErrorCodeFromSystem(systemError)): the message of the error
// raised for that system error, so that its code and its text always agree.
// Raise with EInOutError(ioErrorCodeFromSystem(e), ioErrorTextFromSystem(e)).
std::string ioErrorTextFromSystem(int systemError);

} // namespace rtl
