#include "MachineFileSystem.h"
#include "rtl/Path.h"

#include <string>
#include <vector>
#include <windows.h>

namespace rtl {

bool MachineFileSystem::directoryExists(const std::string& name) {
    if (!isPassableName(name))
        return false;
    const DWORD attributes = GetFileAttributesA(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MachineFileSystem::createDir(const std::string& dir) {
    if (!isPassableName(dir))
        return false;
    return CreateDirectoryA(dir.c_str(), nullptr) != 0;
}

std::string MachineFileSystem::currentDir() {
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return std::string();
        if (length < buffer.size()) {
            std::string dir(buffer.data(), length);
            // The system keeps the backslash only at a drive root ("C:\");
            // make sure of it for any longer path too. Its last character
            // decides, not its last byte: "C:\データ表" ends in 表, 95 5C.
            if (dir.size() > 3 && endsWithPathDelim(dir))
                dir.pop_back();
            return dir;
        }
        // Too small: length is the size needed, the final NUL included.
        buffer.resize(length + 1);
    }
}

int MachineFileSystem::setCurrentDir(const std::string& dir) {
    if (!isPassableName(dir))
        return ERROR_FILE_NOT_FOUND;
    // A bare "C:" lets the system choose that drive's directory: the one
    // last current there, otherwise its root.
    if (SetCurrentDirectoryA(dir.c_str()) != 0)
        return 0;
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_PATH_NOT_FOUND;
}

} // namespace rtl
