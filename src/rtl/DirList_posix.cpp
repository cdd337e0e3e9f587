// The subdirectories of one directory, for the directory list.

#include "DirHandle_posix.h"
#include "MachineFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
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

// About how many subdirectories the directory has, to make room for their
// names before reading them: a large vector grown by doubling copies every
// name it holds and touches twice the pages it ends with. Most file systems
// count a directory's subdirectories in its links (two more: its own name
// and its "."); ext4 stops counting at 65,000 and leaves 1, and then the
// size of its entries, at least 16 bytes for names like these, bounds the
// count. Room beyond what is read is address space only, never touched.
std::size_t expectedSubdirectories(int dirFd) {
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return 0;
    if (st.st_nlink > 2)
        return static_cast<std::size_t>(st.st_nlink - 2);
    if (st.st_nlink == 2 || st.st_size <= 0)
        return 0;
    constexpr std::size_t kMostExpected = std::size_t{1} << 22;
    return std::min(static_cast<std::size_t>(st.st_size) / 16, kMostExpected);
}

} // namespace

int MachineFileSystem::listSubdirectories(const std::string& dir, std::vector<std::string>& names) {
    names.clear();
    DirHandle stream(dir.c_str());
    if (stream.get() == nullptr)
        return errno;
    const int dirFd = ::dirfd(stream.get());
    names.reserve(expectedSubdirectories(dirFd));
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
