#include "MachineFileSystem.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace rtl {

bool MachineFileSystem::directoryExists(const std::string& name) {
    if (!isPassableName(name))
        return false;
    struct stat info = {};
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MachineFileSystem::createDir(const std::string& dir) {
    if (!isPassableName(dir))
        return false;
    // 0777 so that the umask alone decides, as for any new directory.
    return mkdir(dir.c_str(), 0777) == 0;
}

std::string MachineFileSystem::currentDir() {
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr)
            return std::string(buffer.data());
        if (errno != ERANGE)
            return std::string(); // the current directory has been removed
        buffer.resize(buffer.size() * 2);
    }
}

int MachineFileSystem::setCurrentDir(const std::string& dir) {
    if (!isPassableName(dir))
        return ENOENT;
    return chdir(dir.c_str()) == 0 ? 0 : errno;
}

} // namespace rtl
