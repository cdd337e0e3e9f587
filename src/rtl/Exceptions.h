// Errors raised by the run-time routines.
//
// A handler that lets one of these escape ends; the front end shows the
// message in the application's standard error box (see ErrorBoxText) and
// carries on in its message loop.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace rtl {

// Base of every error the run-time routines raise. Message() is the text
// exactly as given, embedded NUL characters included; what() is the same
// text as a C string, so it reads only up to the first NUL.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// Raised by StrToInt for a text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised when a drive or directory cannot be entered. ErrorCode() is the
// number that chooses the message (see IoErrors.h); the one-argument form
// takes ioErrorText(errorCode) as the message.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    // With a message of the caller's choosing. Raising for an operating
    // system error takes ioErrorTextFromSystem, which is always the text of
    // ioErrorCodeFromSystem, so code and message still agree.
    EInOutError(int errorCode, const std::string& message);
    int ErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

// The message of any error a handler lets escape: Message() for the
// run-time routines' own, what() for the rest.
std::string messageOf(const std::exception& error);

// The text of the standard error box for an error message: the message with
// a "." appended when it is not empty and its last character's code is above
// that of ".".
std::string ErrorBoxText(const std::string& message);

} // namespace rtl
