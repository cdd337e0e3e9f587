// An open directory stream, closed when the handle goes.
#pragma once

#include <dirent.h>

namespace rtl {

class DirHandle {
public:
    explicit DirHandle(const char* path) : m_dir(::opendir(path)) {}
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    ~DirHandle() {
        if (m_dir != nullptr)
            ::closedir(m_dir);
    }
    // Null when the directory could not be opened; errno says why.
    DIR* get() const { return m_dir; }

private:
    DIR* m_dir;
};

} // namespace rtl
