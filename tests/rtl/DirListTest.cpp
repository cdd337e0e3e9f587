// Listing the subdirectories of one directory for the directory list.

#include "AnsiNames.h"
#include "NamedCase.h"
#include "Platform.h"
#include "TempDir.h"
#include "rtl/FileSystem.h"
#include "rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

using testing_support::kWindows;
using testing_support::PerPlatform;
using testing_support::RootOf;
using testing_support::TempDir;
namespace winerror = testing_support::winerror;

class ListSubdirectories : public testing::Test {
protected:
    void SetUp() override { m_root = m_temp.str(); }

    std::vector<std::string> list(int expectedResult = 0) {
        std::vector<std::string> names{"left over"};
        EXPECT_EQ(rtl::systemFileSystem().listSubdirectories(m_root, names), expectedResult);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Through the program's own call, so that a name reaches the system
    // byte for byte on either platform.
    void makeDir(const std::string& name) {
        ASSERT_TRUE(rtl::CreateDir(m_temp.str() + rtl::PathDelim + name)) << name;
    }
    void makeFile(const std::string& name) { std::ofstream(m_temp.path() / name).put('x'); }

    TempDir m_temp;
    std::string m_root;
};

// A leading dot hides a name on Linux. On Windows it is an ordinary name and
// the hidden and system attributes hide (LeavesOutHiddenAndSystem); Wine,
// unlike Windows, gives dot names the hidden attribute, so they are left out
// of the case there.
TEST_F(ListSubdirectories, KeepsVisibleDirectoriesOnly) {
    makeDir("alpha");
    makeDir("Beta");
    if (!kWindows) {
        makeDir(".hidden");
        makeDir("..double");
        makeFile(".hiddenfile");
    }
    makeDir("with blank");
    makeDir("\xc3\x84pfel"); // UTF-8
    makeDir("raw\xff");      // not UTF-8: passed on byte for byte
    makeFile("file");
    EXPECT_EQ(list(),
              (std::vector<std::string>{"Beta", "alpha", "raw\xff", "with blank", "\xc3\x84pfel"}));
}

TEST_F(ListSubdirectories, LeavesOutHiddenAndSystemDirectories) {
#ifdef _WIN32
    makeDir("Hidden");
    makeDir("System");
    makeDir("Both");
    makeDir("Archived");
    makeDir("Visible");
    const std::string base = m_temp.str() + "\\";
    ASSERT_TRUE(SetFileAttributesA((base + "Hidden").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA((base + "System").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(
        SetFileAttributesA((base + "Both").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(SetFileAttributesA((base + "Archived").c_str(), FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(list(), (std::vector<std::string>{"Archived", "Visible"}));
#else
    GTEST_SKIP() << "Linux has no hidden or system attribute; a leading dot hides";
#endif
}

TEST_F(ListSubdirectories, FollowsLinksToDirectories) {
    if (kWindows)
        GTEST_SKIP() << "symbolic links need a privilege on Windows";
    makeDir("real");
    makeFile("file");
    const fs::path root = m_temp.path();
    fs::create_directory_symlink(root / "real", root / "to-dir");
    fs::create_symlink(root / "file", root / "to-file");
    fs::create_symlink(root / "gone", root / "dangling");
    fs::create_directory_symlink(root / "real", root / ".hidden-link");
    EXPECT_EQ(list(), (std::vector<std::string>{"real", "to-dir"}));
}

TEST_F(ListSubdirectories, EmptyDirectoryGivesNoNames) {
    EXPECT_EQ(list(), std::vector<std::string>{});
}

// The root already ends in its separator and is listed like any other
// directory; the first directory on the way to the temporary one is in it.
TEST_F(ListSubdirectories, ListsTheRoot) {
    m_root = RootOf(m_temp.str());
    const std::string first = m_temp.path().lexically_relative(m_root).begin()->string();
    const std::vector<std::string> names = list();
    EXPECT_NE(std::find(names.begin(), names.end(), first), names.end()) << first;
    EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
}

TEST_F(ListSubdirectories, ReportsWhyItCannotRead) {
    const std::string dir = m_root;
    m_root = dir + rtl::PathDelim + "missing";
    EXPECT_EQ(list(PerPlatform(ENOENT, winerror::kPathNotFound)), std::vector<std::string>{});
    makeFile("file");
    m_root = dir + rtl::PathDelim + "file";
    std::vector<std::string> names{"left over"};
    const int error = rtl::systemFileSystem().listSubdirectories(m_root, names);
    // Windows answers ERROR_DIRECTORY, Wine ERROR_INVALID_NAME.
    if (kWindows) {
        EXPECT_NE(error, 0);
    } else {
        EXPECT_EQ(error, ENOTDIR);
    }
    EXPECT_EQ(names, std::vector<std::string>{});
    m_root = dir;
}

// More entries than the system hands over in one read. Making directories
// is slow under Wine, hence fewer there.
TEST_F(ListSubdirectories, ListsManyEntries) {
    const int count = PerPlatform(3000, 400);
    for (int i = 0; i < count; ++i) {
        makeDir("d" + std::to_string(i));
        makeFile("f" + std::to_string(i));
    }
    const std::vector<std::string> names = list();
    EXPECT_EQ(names.size(), static_cast<std::size_t>(count));
    EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                            [](const std::string& name) { return name[0] == 'd'; }));
}

#ifdef _WIN32
// A directory whose name holds a character the ANSI code page lacks, beside
// the one its best fit names (a＼b beside a\b, Łódź beside Lódz): the
// listing gives one name for each directory, and each name designates that
// directory itself or none, never the other one, a deeper one or the parent.
using ListsNamesTheCodePageLacks = testing_support::InLackedName;

TEST_P(ListsNamesTheCodePageLacks, AsNamesThatDesignateNoOtherDirectory) {
    std::vector<std::string> names;
    ASSERT_EQ(rtl::systemFileSystem().listSubdirectories(m_temp.str(), names), 0);

    std::size_t expected = 0;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW((m_root + L"\\*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        const std::wstring name = entry.cFileName;
        expected += name != L"." && name != L".." ? 1 : 0;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    EXPECT_EQ(names.size(), expected);

    std::set<std::wstring> designated;
    const std::wstring longRoot = testing_support::designatedDirectory(m_root);
    for (const std::string& name : names) {
        const std::wstring dir = testing_support::designatedDirectory(m_temp.str() + "\\" + name);
        if (dir.empty())
            continue;
        EXPECT_EQ(dir.substr(0, dir.find_last_of(L'\\')), longRoot) << name;
        EXPECT_TRUE(designated.insert(dir).second) << name << " designates another one's directory";
    }
}

INSTANTIATE_TEST_SUITE_P(Win32, ListsNamesTheCodePageLacks,
                         testing::ValuesIn(testing_support::kLackedNames),
                         testing_support::CaseName());
#endif

} // namespace
