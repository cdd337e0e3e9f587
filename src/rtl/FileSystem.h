// The program's few calls into the file system and the process's current
// directory, gathered behind one replaceable interface.
//
// Everything the program asks of the file system goes through
// currentFileSystem(): the free functions in Files.h and CurrentDir.h, and
// the directory list of the main window. The real implementation is chosen
// by the build (FileSystem_posix.cpp and DirList_posix.cpp on Linux, their
// _win32 twins on Windows; private/MachineFileSystem.h); a test
// installs its own with ScopedFileSystem to make a call fail on purpose
// (disk full, access denied, a directory that vanished).
#pragma once

#include <string>
#include <vector>

namespace rtl {

class FileSystem {
public:
    FileSystem() = default;
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    virtual ~FileSystem() = default;

    // True only when the attributes of name can be read and say "directory".
    // A relative name is resolved against the current directory.
    virtual bool directoryExists(const std::string& name) = 0;

    // Makes the one directory dir (never missing parents) with the default
    // permissions; false for any failure.
    virtual bool createDir(const std::string& dir) = 0;

    // The process's current directory as an absolute path, with no trailing
    // separator except at a root.
    virtual std::string currentDir() = 0;

    // Makes dir the process's current directory. Returns 0 on success,
    // otherwise the operating system's error number.
    virtual int setCurrentDir(const std::string& dir) = 0;

    // The names of dir's subdirectories, leaving out ".", "..", hidden and
    // system directories, in no particular order. Returns the operating
    // system's error number when dir cannot be read (names is then empty),
    // otherwise 0.
    virtual int listSubdirectories(const std::string& dir, std::vector<std::string>& names) = 0;
};

// The real file system of the machine.
FileSystem& systemFileSystem();

// The file system the program uses now: systemFileSystem() unless a test has
// installed another.
FileSystem& currentFileSystem();

// Installs replacement as the current file system for its lifetime, then
// puts back the previous one. For tests.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(FileSystem& replacement);
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
    ~ScopedFileSystem();

private:
    FileSystem* m_previous;
};

} // namespace rtl
