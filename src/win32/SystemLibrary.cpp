#include "win32/SystemLibrary.h"

#include "rtl/Path.h"

namespace zarkel {

namespace {

// The system folder, as "C:\WINDOWS\system32"; empty when it cannot be read.
std::string systemFolder() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(folder, length);
}

} // namespace

std::string systemLibraryPath(const char* name) {
    std::string path = systemFolder();
    if (path.empty()) {
        return path;
    }
    // Only a drive's root ends in the separator.
    if (!rtl::endsWithPathDelim(path)) {
        path += rtl::PathDelim;
    }
    return path + name;
}

HMODULE loadSystemLibrary(const char* name) {
    const std::string path = systemLibraryPath(name);
    // The libraries it needs in turn are looked for in its folder first, not
    // in the program's.
    return path.empty() ? nullptr
                        : LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void keepCurrentDirectoryOutOfLibrarySearch() {
    // Any folder named here takes the current directory's place; the system
    // folder adds none. An empty name would do the same on Windows, but Wine
    // (8) takes it for no name and keeps the current directory.
    const std::string folder = systemFolder();
    SetDllDirectoryA(folder.c_str());
}

} // namespace zarkel
