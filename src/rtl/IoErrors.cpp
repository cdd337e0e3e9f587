/*
 * Chooses a message by error number. A system error first passes through the platform's
 * ioErrorCodeFromSystem, so the text is looked up by the same number that is raised with it.
 */
#include "rtl/IoErrors.h"

namespace rtl {

std::string ioErrorText(int errorCode) {
    switch (errorCode) {
    case kFileNotFound:
        return "File not found";
    case kInvalidFilename:
        return "Invalid filename";
    case kTooManyOpenFiles:
        return "Too many open files";
    case kFileAccessDenied:
        return "File access denied";
    case kReadBeyondEnd:
        return "Read beyond end of file";
    case kDiskFull:
        return "Disk full";
    case kInvalidNumericInput:
        return "Invalid numeric input";
    // Unmapped system errors end here too: -5 gives "I/O error -5".
    default:
        return "I/O error " + std::to_string(errorCode);
    }
}

std::string ioErrorTextFromSystem(int systemError) {
    return ioErrorText(ioErrorCodeFromSystem(systemError));
}

} // namespace rtl
