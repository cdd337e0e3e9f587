// The subdirectories of one directory, for the directory list.

#include "AnsiNames_win32.h"
#include "MachineFileSystem.h"
#include "rtl/Path.h"

#include <cwchar>
#include <string>
#include <utility>
#include <windows.h>

namespace rtl {

namespace {

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : m_handle(handle) {}
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    ~FindHandle() {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool isListedDirectory(const WIN32_FIND_DATAW& entry) {
    const DWORD attributes = entry.dwFileAttributes;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return false;
    if ((attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
        return false;
    const wchar_t* name = entry.cFileName;
    return !(name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0')));
}

// The entry's name as the program's 8-bit calls take it (AnsiNames_win32.h).
std::string listedName(const WIN32_FIND_DATAW& entry) {
    return ansiNameOrShortForm(entry.cFileName, int(std::wcslen(entry.cFileName)),
                               [&entry] { return std::wstring(entry.cAlternateFileName); });
}

} // namespace

int MachineFileSystem::listSubdirectories(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    if (!isPassableName(dir))
        return ERROR_PATH_NOT_FOUND;
    // A separator only after a directory that does not end in one or in a
    // drive's colon; its last character decides, not its last byte, which
    // may be the second half of a double-byte character (表 is 95 5C).
    std::string pattern = dir;
    const std::size_t last = lastCharPos(pattern, isAnsiLeadByte);
    if (last != pattern.size() - 1 ||
        (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':'))
        pattern += '\\';
    pattern += '*';

    // Read as UTF-16: the 8-bit search would write each name's best fit.
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW(wideName(pattern).c_str(), &entry));
    if (find.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Nothing matched: an empty drive root has not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND && directoryExists(dir))
            return 0;
        return error != 0 ? static_cast<int>(error) : ERROR_PATH_NOT_FOUND;
    }
    do {
        if (isListedDirectory(entry)) {
            std::string name = listedName(entry);
            if (!name.empty())
                names.push_back(std::move(name));
        }
    } while (FindNextFileW(find.get(), &entry) != 0);

    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        names.clear();
        return error != 0 ? static_cast<int>(error) : ERROR_READ_FAULT;
    }
    return 0;
}

} // namespace rtl
