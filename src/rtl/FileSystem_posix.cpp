#include "FileSystem_posix.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

// A name the system calls can take as it is: not empty and free of NUL,
// which would silently cut it short.
bool isPassable(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

} // namespace

FileSystem& systemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

bool PosixFileSystem::directoryExists(const std::string& name) {
    if (!isPassable(name))
        return false;
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PosixFileSystem::createDir(const std::string& dir) {
    if (!isPassable(dir))
        return false;
    // 0777 so that the umask alone decides, as for any new directory.
    return mkdir(dir.c_str(), 0777) == 0;
}

std::string PosixFileSystem::currentDir() {
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE)
            return std::string(); // the current directory has been removed
        buffer.resize(buffer.size() * 2);
    }
}

int PosixFileSystem::setCurrentDir(const std::string& dir) {
    if (!isPassable(dir))
        return ENOENT;
    return chdir(dir.c_str()) == 0 ? 0 : errno;
}

} // namespace rtl
