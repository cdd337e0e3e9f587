// The machine's file system with names in code page 932 that end in or
// hold the backslash's byte 5C: the current directory read back whole, and
// the listing of such a directory. Made and read through the program's own
// 8-bit calls, so that the names reach the system byte for byte (Wine keeps
// them on disk as UTF-8 file names).

#include "CodePage932.h"

#include "Platform.h"
#include "TempDir.h"
#include "rtl/CurrentDir.h"
#include "rtl/FileSystem.h"
#include "rtl/Files.h"
#include "rtl/Path.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::kDeetaHyo;
using testing_support::kHyo;
using testing_support::kSofuto;
using testing_support::RootOf;
using testing_support::TempDir;

// データ表 holding ソフト and 表, inside the temporary directory.
class CodePage932Names : public testing_support::InCodePage932 {
protected:
    void SetUp() override {
        InCodePage932::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_deetaHyo = join(m_temp.str(), kDeetaHyo);
        ASSERT_TRUE(rtl::CreateDir(m_deetaHyo));
        ASSERT_TRUE(rtl::CreateDir(join(m_deetaHyo, kSofuto)));
        ASSERT_TRUE(rtl::CreateDir(join(m_deetaHyo, kHyo)));
    }

    static std::string join(const std::string& dir, const std::string& name) {
        return dir + rtl::PathDelim + name;
    }

    static std::vector<std::string> list(const std::string& dir) {
        std::vector<std::string> names;
        EXPECT_EQ(rtl::systemFileSystem().listSubdirectories(dir, names), 0) << dir;
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_temp;
    std::string m_deetaHyo;
};

// The base directory's form: no trailing separator but at the root, and a
// name whose last byte is 5C is no trailing separator.
TEST_F(CodePage932Names, CurrentDirectoryIsReadBackWhole) {
    rtl::ChDir(kDeetaHyo);
    EXPECT_EQ(rtl::GetCurrentDir(), m_deetaHyo);
    rtl::ChDir(kSofuto);
    EXPECT_EQ(rtl::GetCurrentDir(), join(m_deetaHyo, kSofuto));
    rtl::ChDir(join(m_deetaHyo, kHyo));
    EXPECT_EQ(rtl::GetCurrentDir(), join(m_deetaHyo, kHyo));
    const std::string root = RootOf(m_temp.str());
    rtl::ChDir(root);
    EXPECT_EQ(rtl::GetCurrentDir(), root);
}

// データ表 lists its own subdirectories, not itself (a search for
// "...\データ表*" in its parent would find it).
TEST_F(CodePage932Names, ListsTheSubdirectoriesOfANameEndingIn5C) {
    EXPECT_EQ(list(m_deetaHyo), (std::vector<std::string>{kSofuto, kHyo}));
    EXPECT_EQ(list(join(m_deetaHyo, kHyo)), std::vector<std::string>{});
    EXPECT_EQ(list(m_temp.str()), std::vector<std::string>{kDeetaHyo});
    EXPECT_TRUE(rtl::DirectoryExists(join(m_deetaHyo, kSofuto)));
}

} // namespace
