#include "IoErrors.h"

#include <cerrno>

namespace rtl {

namespace {

// The number with a text of its own that errno value stands for, or 0 when
// it stands for none.
int mappedCode(int systemError) {
    switch (systemError) {
    case ENOENT:
        return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return kInvalidFilename;
    case EMFILE:
    case ENFILE:
        return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
        return kFileAccessDenied;
    case ENOSPC:
        return kDiskFull;
    default:
        return 0;
    }
}

} // namespace

int IoErrorCodeFromSystem(int systemError) {
    const int code = mappedCode(systemError);
    return code != 0 ? code : systemError;
}

std::string IoErrorTextFromSystem(int systemError) {
    const int code = mappedCode(systemError);
    // An unmapped errno can share its value with one of the numbers that
    // have a text (EIO is 5 on Linux, like "File access denied"), so it gets
    // the general text with its own number rather than that text.
    if (code == 0)
        return "I/O error " + std::to_string(systemError);
    return IoErrorText(code);
}

} // namespace rtl
