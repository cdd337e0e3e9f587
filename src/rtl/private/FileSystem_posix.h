// The machine's file system on POSIX systems.
#pragma once

#include "rtl/FileSystem.h"

namespace rtl {

class PosixFileSystem final : public FileSystem {
public:
    bool directoryExists(const std::string& name) override;
    bool createDir(const std::string& dir) override;
    std::string currentDir() override;
    int setCurrentDir(const std::string& dir) override;
    // In DirList_posix.cpp.
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override;
};

} // namespace rtl
