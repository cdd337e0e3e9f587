// The machine's file system on Windows, through the 8-bit (ANSI) calls: names
// reach the system byte for byte in the system's ANSI code page.
#pragma once

#include "rtl/FileSystem.h"

namespace rtl {

class Win32FileSystem final : public FileSystem {
public:
    bool directoryExists(const std::string& name) override;
    bool createDir(const std::string& dir) override;
    std::string currentDir() override;
    int setCurrentDir(const std::string& dir) override;
    // In DirList_win32.cpp.
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override;
};

// A name the system calls can take as it is: not empty and free of NUL,
// which would silently cut it short.
bool isPassableName(const std::string& name);

} // namespace rtl
