// A file system for tests: records every call and answers from a script,
// so that a test can make any call fail on purpose.
#pragma once

#include "rtl/FileSystem.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

class FakeFileSystem : public rtl::FileSystem {
public:
    std::vector<std::string> calls;
    std::set<std::string> directories; // what directoryExists answers true for
    bool createSucceeds = true;
    std::string current = "/fake";
    int setCurrentDirError = 0;
    // Run at the start of the call of that name when set, e.g. to raise.
    std::function<void()> onDirectoryExists;
    std::function<void()> onCreateDir;

    bool directoryExists(const std::string& name) override {
        calls.push_back("directoryExists(" + name + ")");
        if (onDirectoryExists)
            onDirectoryExists();
        return directories.count(name) != 0;
    }
    bool createDir(const std::string& dir) override {
        calls.push_back("createDir(" + dir + ")");
        if (onCreateDir)
            onCreateDir();
        if (!createSucceeds || directories.count(dir) != 0)
            return false;
        directories.insert(dir);
        return true;
    }
    std::string currentDir() override {
        calls.push_back("currentDir");
        return current;
    }
    int setCurrentDir(const std::string& dir) override {
        calls.push_back("setCurrentDir(" + dir + ")");
        if (setCurrentDirError == 0)
            current = dir;
        return setCurrentDirError;
    }
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override {
        calls.push_back("listSubdirectories(" + dir + ")");
        names.clear();
        return 0;
    }
};

} // namespace testing_support
