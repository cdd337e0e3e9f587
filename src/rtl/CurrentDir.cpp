#include "CurrentDir.h"

#include "Exceptions.h"
#include "FileSystem.h"
#include "IoErrors.h"

namespace rtl {

std::string GetCurrentDir() {
    return CurrentFileSystem().currentDir();
}

void ChDir(const std::string& dir) {
    const int systemError = CurrentFileSystem().setCurrentDir(dir);
    if (systemError != 0)
        throw EInOutError(IoErrorCodeFromSystem(systemError), IoErrorTextFromSystem(systemError));
}

} // namespace rtl
