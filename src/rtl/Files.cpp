/*
 * Forwards both calls to whatever currentFileSystem() returns at that moment and keeps no state.
 */
#include "rtl/Files.h"

#include "rtl/FileSystem.h"

namespace rtl {

bool DirectoryExists(const std::string& name) {
    return currentFileSystem().directoryExists(name);
}

bool CreateDir(const std::string& dir) {
    return currentFileSystem().createDir(dir);
}

} // namespace rtl
