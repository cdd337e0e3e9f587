// The machine's own file system: one class, implemented by the platform's
// files (FileSystem_posix.cpp and DirList_posix.cpp, or their _win32 twins,
// which reach Windows through the 8-bit (ANSI) calls, byte for byte in the
// system's ANSI code page).
#pragma once

#include "rtl/FileSystem.h"

#include <string>
#include <vector>

namespace rtl {

class MachineFileSystem final : public FileSystem {
public:
    bool directoryExists(const std::string& name) override;
    bool createDir(const std::string& dir) override;
    std::string currentDir() override;
    int setCurrentDir(const std::string& dir) override;
    // In DirList_<platform>.cpp.
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override;
};

// A name the system calls can take as it is: not empty and free of NUL,
// which would silently cut it short.
bool isPassableName(const std::string& name);

} // namespace rtl
