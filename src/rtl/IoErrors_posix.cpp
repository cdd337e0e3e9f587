#include "rtl/IoErrors.h"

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

int ioErrorCodeFromSystem(int systemError) {
    const int code = mappedCode(systemError);
    if (code != 0)
        return code;
    // Every errno is positive; its negative is never a number with a text.
    return systemError > 0 ? -systemError : systemError;
}

} // namespace rtl
