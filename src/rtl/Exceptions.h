// Errors raised by the run-time routines.
//
// A handler that lets one of these escape ends; the front end shows the
// message in the application's standard error box (see ErrorBoxText) and
// carries on in its message loop.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

// Base of every error the run-time routines raise; what() is the message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Raised by StrToInt for a text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised when a drive or directory cannot be entered. ErrorCode() is the
// number that chooses the message (see IoErrors.h); the one-argument form
// takes IoErrorText(errorCode) as the message.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    // For an error number whose text is not IoErrorText(errorCode), as for
    // a system error number that has no text of its own (IoErrorTextFromSystem).
    EInOutError(int errorCode, const std::string& message);
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// The text of the standard error box for an error message: the message with
// a "." appended when it is not empty and its last character's code is above
// that of ".".
std::string ErrorBoxText(const std::string& message);

} // namespace rtl
