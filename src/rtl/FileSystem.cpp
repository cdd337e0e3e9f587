#include "rtl/FileSystem.h"

#include "MachineFileSystem.h"

namespace rtl {

namespace {

// The file system a test has installed, or null for the real one.
FileSystem* g_installed = nullptr;

} // namespace

FileSystem& systemFileSystem() {
    static MachineFileSystem fileSystem;
    return fileSystem;
}

FileSystem& currentFileSystem() {
    return g_installed != nullptr ? *g_installed : systemFileSystem();
}

ScopedFileSystem::ScopedFileSystem(FileSystem& replacement) : m_previous(g_installed) {
    g_installed = &replacement;
}

ScopedFileSystem::~ScopedFileSystem() {
    g_installed = m_previous;
}

bool isPassableName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

} // namespace rtl
