#include "Files.h"

#include "FileSystem.h"

namespace rtl {

bool DirectoryExists(const std::string& name) {
    return CurrentFileSystem().directoryExists(name);
}

bool CreateDir(const std::string& dir) {
    return CurrentFileSystem().createDir(dir);
}

} // namespace rtl
