#include "AnsiNames_win32.h"
#include "MachineFileSystem.h"
#include "rtl/Path.h"

#include <string>
#include <utility>
#include <windows.h>

namespace rtl {

namespace {

// A path the system gives as UTF-16 through a call that fills a buffer and,
// when it is too small, answers the size it needs; empty when it fails.
template <typename Call> std::wstring widePath(Call call) {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = call(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        // Too small: length is the size needed, the final NUL included.
        buffer.assign(length + 1, L'\0');
    }
}

} // namespace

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
    // Read as UTF-16 (AnsiNames_win32.h): the 8-bit call would write a
    // directory named a＼b as a\b, the path of another one.
    const std::wstring wide =
        widePath([](DWORD size, wchar_t* buffer) { return GetCurrentDirectoryW(size, buffer); });
    if (wide.empty())
        return std::string();
    // The same directory by its short names, where the code page lacks a
    // character of its long ones.
    std::string dir = ansiNameOrShortForm(wide.data(), int(wide.size()), [&wide] {
        return widePath([&wide](DWORD size, wchar_t* buffer) {
            return GetShortPathNameW(wide.c_str(), buffer, size);
        });
    });
    // The system keeps the backslash only at a drive root ("C:\"); make sure
    // of it for any longer path too. Its last character decides, not its last
    // byte: "C:\データ表" ends in 表, 95 5C.
    if (dir.size() > 3 && endsWithPathDelim(dir))
        dir.pop_back();
    return dir;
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
