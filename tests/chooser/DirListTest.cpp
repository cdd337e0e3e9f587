// Listing the subdirectories of one directory for the directory list.

#include "FileSystem_posix.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks a directory listing against real directories on disk. Before each test a fresh root is
// made under the temp directory, and the test fills it through the helpers. It then calls list(),
// which checks the returned error number and hands back the names sorted, so no test depends on
// the order the system reports entries in. Tests may point m_root elsewhere, but teardown deletes
// whatever it names at the end.
class ListSubdirectories : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test programs running side by side out of each other's
        // tree.
        m_root = fs::temp_directory_path() /
                 ("zarkel-dirlist-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::vector<std::string> list(int expectedResult = 0) {
        // The stale entry shows that the call empties the vector, on failure too: the ENOENT case
        // expects no names at all.
        std::vector<std::string> names{"left over"};
        EXPECT_EQ(m_fileSystem.listSubdirectories(m_root.string(), names), expectedResult);
        std::sort(names.begin(), names.end());
        return names;
    }

    void makeDir(const std::string& name) { fs::create_directory(m_root / name); }
    void makeFile(const std::string& name) { std::ofstream(m_root / name).put('x'); }

    fs::path m_root;
    rtl::PosixFileSystem m_fileSystem;
};

TEST_F(ListSubdirectories, KeepsVisibleDirectoriesOnly) {
    makeDir("alpha");
    makeDir("Beta");
    makeDir(".hidden");
    makeDir("..double");
    makeDir("with blank");
    makeDir("\xc3\x84pfel"); // UTF-8
    makeDir("raw\xff");      // not UTF-8: passed on byte for byte
    makeFile("file");
    makeFile(".hiddenfile");
    // Sorting is by unsigned byte, so "Beta" (0x42) precedes "alpha" (0x61) and the name starting
    // with 0xc3 comes last.
    EXPECT_EQ(list(),
              (std::vector<std::string>{"Beta", "alpha", "raw\xff", "with blank", "\xc3\x84pfel"}));
}

TEST_F(ListSubdirectories, FollowsLinksToDirectories) {
    makeDir("real");
    makeFile("file");
    fs::create_directory_symlink(m_root / "real", m_root / "to-dir");
    fs::create_symlink(m_root / "file", m_root / "to-file");
    fs::create_symlink(m_root / "gone", m_root / "dangling");
    fs::create_directory_symlink(m_root / "real", m_root / ".hidden-link");
    EXPECT_EQ(list(), (std::vector<std::string>{"real", "to-dir"}));
}

TEST_F(ListSubdirectories, EmptyDirectoryGivesNoNames) {
    EXPECT_EQ(list(), std::vector<std::string>{});
}

TEST_F(ListSubdirectories, ReportsWhyItCannotRead) {
    const fs::path dir = m_root;
    m_root = dir / "missing";
    EXPECT_EQ(list(ENOENT), std::vector<std::string>{});
    std::ofstream(dir / "file").put('x');
    m_root = dir / "file";
    EXPECT_EQ(list(ENOTDIR), std::vector<std::string>{});
    // Put back so that teardown removes the whole tree, not just "file".
    m_root = dir;
}

TEST_F(ListSubdirectories, ListsManyEntries) {
    for (int i = 0; i < 3000; ++i) {
        makeDir("d" + std::to_string(i));
        makeFile("f" + std::to_string(i));
    }
    const std::vector<std::string> names = list();
    EXPECT_EQ(names.size(), 3000u);
    EXPECT_TRUE(std::all_of(names.begin(), names.end(),
                            [](const std::string& name) { return name[0] == 'd'; }));
}

} // namespace
