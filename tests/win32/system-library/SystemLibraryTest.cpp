// Loading the system's libraries: from the system folder, not the file of
// the same name beside the program, and after start-up nothing from the
// current directory. The program runs in a folder of its own, with
// planted.dll (PlantedLibrary.cpp) beside it.
#include "win32/SystemLibrary.h"

#include "TempDir.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <windows.h>

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string moduleFile(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length);
}

// This program's folder, with its separator.
std::string programFolder() {
    const std::string program = moduleFile(nullptr);
    return program.substr(0, program.rfind('\\') + 1);
}

bool isPlanted(HMODULE module) {
    return GetProcAddress(module, "zarkelPlanted") != nullptr;
}

// A copy of planted.dll at path while the object lives.
class PlantedCopy {
public:
    explicit PlantedCopy(std::string path) : m_path(std::move(path)) {
        m_made = CopyFileA((programFolder() + "planted.dll").c_str(), m_path.c_str(), FALSE) != 0;
    }
    PlantedCopy(const PlantedCopy&) = delete;
    PlantedCopy& operator=(const PlantedCopy&) = delete;
    ~PlantedCopy() { DeleteFileA(m_path.c_str()); }

    bool made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
};

TEST(SystemLibraryPath, IsTheNameInTheSystemFolder) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(zarkel::systemLibraryPath("shell32.dll"),
              std::string(folder, length) + "\\shell32.dll");
}

// The libraries the program loads when first used, each with a file of its
// name beside the program. Each must not be loaded yet when its case runs,
// or any way of loading it would give the one loaded already: the order is
// that of their imports (oleaut32 imports ole32, oleacc both, shell32
// comctl32).
class SystemLibrary : public testing::TestWithParam<const char*> {};

TEST_P(SystemLibrary, IsLoadedFromTheSystemFolderNotFromBesideTheProgram) {
    const char* name = GetParam();
    ASSERT_EQ(GetModuleHandleA(name), nullptr) << name << " is loaded already";
    const PlantedCopy planted(programFolder() + name);
    ASSERT_TRUE(planted.made());

    HMODULE module = zarkel::loadSystemLibrary(name);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(isPlanted(module));
    EXPECT_EQ(lowerCase(moduleFile(module)), lowerCase(zarkel::systemLibraryPath(name)));
}

INSTANTIATE_TEST_SUITE_P(Win32, SystemLibrary,
                         testing::Values("comctl32.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll",
                                         "shell32.dll"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param, std::strcspn(info.param, "."));
                         });

TEST(SystemLibrary, AFunctionOfOneIsFoundAndAMissingOneIsNull) {
    // kernel32, loaded already: the libraries of the cases above must not be.
    EXPECT_EQ(zarkel::systemLibraryFunction<void (*)()>("kernel32.dll", "GetTickCount"),
              reinterpret_cast<void (*)()>(reinterpret_cast<void*>(
                  GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount"))));
    EXPECT_EQ(zarkel::systemLibraryFunction<void (*)()>("kernel32.dll", "zarkelPlanted"), nullptr);
    EXPECT_EQ(zarkel::systemLibraryFunction<void (*)()>("zarkel-none.dll", "GetTickCount"),
              nullptr);
}

TEST(LibrarySearch, LeavesTheCurrentDirectoryOutAfterStartUp) {
    const testing_support::TempDir current;
    // Named like no library of the system's, so only the current directory
    // can give them.
    const PlantedCopy before(current.str() + "\\zarkel-before.dll");
    const PlantedCopy after(current.str() + "\\zarkel-after.dll");
    ASSERT_TRUE(before.made() && after.made());
    HMODULE found = LoadLibraryA("zarkel-before.dll");
    ASSERT_NE(found, nullptr) << "the current directory is not searched to begin with";
    FreeLibrary(found);

    zarkel::keepCurrentDirectoryOutOfLibrarySearch();
    HMODULE afterwards = LoadLibraryA("zarkel-after.dll");
    EXPECT_EQ(afterwards, nullptr);
    if (afterwards) {
        FreeLibrary(afterwards);
    }
    // The search as it was, for the cases after this one.
    SetDllDirectoryA(nullptr);
}

} // namespace
