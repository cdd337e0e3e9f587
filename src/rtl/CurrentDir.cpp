/*
 * Both functions go through the file system object that currentFileSystem() returns when they are
 * called.
 */
#include "rtl/CurrentDir.h"

#include "rtl/Exceptions.h"
#include "rtl/FileSystem.h"
#include "rtl/IoErrors.h"

namespace rtl {

std::string GetCurrentDir() {
    return currentFileSystem().currentDir();
}

void ChDir(const std::string& dir) {
    // Zero means success; other values supply both the exception's code and text.
    const int systemError = currentFileSystem().setCurrentDir(dir);
    if (systemError != 0)
        throw EInOutError(ioErrorCodeFromSystem(systemError), ioErrorTextFromSystem(systemError));
}

} // namespace rtl
