/*
 * Gives the run-time errors their message text and turns a caught error into what the error box
 * shows.
 */
#include "rtl/Exceptions.h"

#include "rtl/IoErrors.h"

namespace rtl {

EInOutError::EInOutError(int errorCode)
    : Exception(ioErrorText(errorCode)), m_errorCode(errorCode) {}

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message), m_errorCode(errorCode) {}

std::string messageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return error.what();
}

std::string ErrorBoxText(const std::string& message) {
    // Compared as unsigned, so a last byte of 0x80 or more also gets the full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

} // namespace rtl
