// The subdirectories of one directory, for the directory list.

#include "MachineFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace rtl {

namespace {

// Whether the entry names a directory. The type the directory itself records
// answers for nearly every entry; a symbolic link counts as a directory when
// it leads to one, and a file system that records no types is asked per name.
bool isDirectoryEntry(int dirFd, const dirent64& entry) {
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

// An open directory, closed when it goes.
class DirectoryFd {
public:
    explicit DirectoryFd(const char* path)
        : m_fd(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    DirectoryFd(const DirectoryFd&) = delete;
    DirectoryFd& operator=(const DirectoryFd&) = delete;
    ~DirectoryFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Negative when the directory could not be opened; errno says why.
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The entries are read from the kernel a buffer at a time and walked in
// place: readdir reads the same buffers and hands the entries out one call
// each, which for a million names costs more than keeping them.
constexpr std::size_t kEntriesBuffer = 32768;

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
    const DirectoryFd directory(dir.c_str());
    const int dirFd = directory.get();
    if (dirFd < 0)
        return errno;
    names.reserve(expectedSubdirectories(dirFd));
    alignas(dirent64) char buffer[kEntriesBuffer];
    for (;;) {
        const ssize_t got = ::getdents64(dirFd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            const int error = errno;
            names.clear();
            return error;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            // Leaves out ".", ".." and hidden names in one test.
            if (entry->d_name[0] == '.')
                continue;
            if (isDirectoryEntry(dirFd, *entry))
                names.emplace_back(entry->d_name);
        }
    }
    return 0;
}

} // namespace rtl
