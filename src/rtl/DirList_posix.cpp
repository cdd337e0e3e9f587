// The subdirectories of one directory, for the directory list.

#include "DirHandle_posix.h"
#include "MachineFileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace rtl {

namespace {

// Whether the entry names a directory. The type the directory itself records
// answers for nearly every entry; a symbolic link counts as a directory when
// it leads to one, and a file system that records no types is asked per name.
bool isDirectoryEntry(int dirFd, const dirent& entry) {
    switch (entry.d_type) {
    case DT_DIR:
        return true;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat st;
        return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    default:
        return false;
    }
}

} // namespace

int MachineFileSystem::listSubdirectories(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DirHandle stream(dir.c_str());
    if (stream.get() == nullptr)
        return errno;
    const int dirFd = ::dirfd(stream.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr)
            break;
        // Leaves out ".", ".." and hidden names in one test.
        if (entry->d_name[0] == '.')
            continue;
        if (isDirectoryEntry(dirFd, *entry))
            names.emplace_back(entry->d_name);
    }
    if (errno != 0) {
        const int error = errno;
        names.clear();
        return error;
    }
    return 0;
}

} // namespace rtl
