#include "rtl/Files.h"

#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "Platform.h"
#include "TempDir.h"
#include "rtl/CurrentDir.h"
#include "rtl/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using testing_support::FakeFileSystem;
using testing_support::kWindows;
using testing_support::Native;
using testing_support::PerPlatform;
using testing_support::TempDir;

// Windows has symbolic links only for users with the privilege to make
// them (and its C runtime here cannot make them at all).
constexpr const char* kNoLinksOnWindows = "symbolic links need a privilege on Windows";

// What a case puts into the temporary directory before the call.
struct Setup {
    std::vector<std::string> dirs;
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> links; // target, link name
};

void apply(const TempDir& temp, const Setup& setup) {
    for (const auto& dir : setup.dirs)
        temp.makeDir(dir);
    for (const auto& file : setup.files)
        temp.makeFile(file);
    for (const auto& [target, link] : setup.links)
        std::filesystem::create_symlink(target, temp.path() / link);
}

// "@" at the start of a name stands for the temporary directory's path, and
// the "/" after it for the system's separator.
std::string resolve(const TempDir& temp, const std::string& name) {
    if (!name.empty() && name[0] == '@')
        return temp.str() + Native(name.substr(1));
    return name;
}

struct ExistsCase : NamedCase {
    Setup setup;
    std::string name;
    bool exists;
};

class DirectoryExistsOf : public testing::TestWithParam<ExistsCase> {
protected:
    TempDir m_temp;
};

TEST_P(DirectoryExistsOf, AnswersTrueOnlyForADirectory) {
    if (kWindows && !GetParam().setup.links.empty())
        GTEST_SKIP() << kNoLinksOnWindows;
    apply(m_temp, GetParam().setup);
    EXPECT_EQ(rtl::DirectoryExists(resolve(m_temp, GetParam().name)), GetParam().exists);
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str()); // nothing moved
}

INSTANTIATE_TEST_SUITE_P(
    DirectoryExists, DirectoryExistsOf,
    testing::Values(ExistsCase{"directory", {{"Sub"}, {}, {}}, "Sub", true},
                    ExistsCase{"absolute_path", {{"Sub"}, {}, {}}, "@/Sub", true},
                    ExistsCase{"current_directory", {}, ".", true},
                    ExistsCase{"nested", {{"A/B"}, {}, {}}, "A/B", true},
                    ExistsCase{"trailing_separator", {{"Sub"}, {}, {}}, "Sub/", true},
                    ExistsCase{"file", {{}, {"F"}, {}}, "F", false},
                    ExistsCase{"file_with_separator", {{}, {"F"}, {}}, "F/", false},
                    ExistsCase{"missing", {}, "Nope", false}, ExistsCase{"empty", {}, "", false},
                    // Windows' names do not tell case apart; Linux's do.
                    ExistsCase{"case_differs", {{"Sub"}, {}, {}}, "sub", kWindows},
                    // The backslash separates only on Windows; on Linux it is
                    // part of the name.
                    ExistsCase{"backslash", {{"A/B"}, {}, {}}, "A\\B", kWindows},
                    ExistsCase{
                        "link_to_directory", {{"Real"}, {}, {{"Real", "Link"}}}, "Link", true},
                    ExistsCase{"dangling_link", {{}, {}, {{"Gone", "Link"}}}, "Link", false},
                    ExistsCase{"embedded_nul", {{"A"}, {}, {}}, std::string("A\0B", 3), false}),
    CaseName());

struct CreateCase : NamedCase {
    Setup setup;
    std::string name;
    bool made;
    std::set<std::string> after; // the whole tree afterwards
};

class CreateDirOf : public testing::TestWithParam<CreateCase> {
protected:
    TempDir m_temp;
};

TEST_P(CreateDirOf, MakesExactlyOneLevel) {
    apply(m_temp, GetParam().setup);
    EXPECT_EQ(rtl::CreateDir(resolve(m_temp, GetParam().name)), GetParam().made);
    EXPECT_EQ(m_temp.tree(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    CreateDir, CreateDirOf,
    testing::Values(CreateCase{"new", {}, "New", true, {"New/"}},
                    CreateCase{"absolute_path", {}, "@/Abs", true, {"Abs/"}},
                    CreateCase{"trailing_separator", {}, "T/", true, {"T/"}},
                    CreateCase{
                        "inside_existing_parent", {{"A"}, {}, {}}, "A/B", true, {"A/", "A/B/"}},
                    CreateCase{"parent_missing", {}, "A/B", false, {}},
                    CreateCase{"existing_directory", {{"D"}, {}, {}}, "D", false, {"D/"}},
                    CreateCase{"existing_file", {{}, {"F"}, {}}, "F", false, {"F"}},
                    CreateCase{"below_a_file", {{}, {"F"}, {}}, "F/X", false, {"F"}},
                    CreateCase{"empty", {}, "", false, {}},
                    CreateCase{"embedded_nul", {}, std::string("A\0B", 3), false, {}},
                    CreateCase{"backslash",
                               {{"A"}, {}, {}},
                               "A\\B",
                               true,
                               PerPlatform<std::set<std::string>>({"A/", "A\\B/"}, {"A/", "A/B/"})},
                    // Windows tells a name apart from an existing one only
                    // by more than case.
                    CreateCase{"case_differs",
                               {{"D"}, {}, {}},
                               "d",
                               !kWindows,
                               PerPlatform<std::set<std::string>>({"D/", "d/"}, {"D/"})}),
    CaseName());

class FileRules : public testing::Test {
protected:
    TempDir m_temp;
};

TEST_F(FileRules, RelativeNamesFollowTheCurrentDirectory) {
    m_temp.makeDir("One/Inner");
    rtl::ChDir("One");
    EXPECT_TRUE(rtl::DirectoryExists("Inner"));
    EXPECT_TRUE(rtl::CreateDir("Made"));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"One/", "One/Inner/", "One/Made/"}));
    rtl::ChDir("..");
    EXPECT_FALSE(rtl::DirectoryExists("Inner"));
}

TEST_F(FileRules, NewDirectoriesGetTheDefaultPermissions) {
    if (kWindows)
        GTEST_SKIP() << "Windows has no umask; a new directory takes its parent's access list";
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        const mode_t previous = umask(mask);
        const std::string name = "Mask" + std::to_string(mask);
        const bool made = rtl::CreateDir(name);
        umask(previous);
        ASSERT_TRUE(made) << name;
        struct stat info = {};
        ASSERT_EQ(stat(name.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0777 & ~mask) << name;
    }
}

TEST(ScopedFileSystem, RoutesEveryCallToTheInstalledOneAndPutsThePreviousBack) {
    FakeFileSystem outer;
    FakeFileSystem inner;
    outer.directories = {"Known"};
    {
        rtl::ScopedFileSystem installOuter(outer);
        EXPECT_EQ(&rtl::currentFileSystem(), &outer);
        EXPECT_TRUE(rtl::DirectoryExists("Known"));
        {
            rtl::ScopedFileSystem installInner(inner);
            EXPECT_TRUE(rtl::CreateDir("New"));
            EXPECT_EQ(rtl::GetCurrentDir(), "/fake");
            rtl::ChDir("/elsewhere");
        }
        EXPECT_FALSE(rtl::DirectoryExists("New"));
    }
    EXPECT_EQ(&rtl::currentFileSystem(), &rtl::systemFileSystem());
    EXPECT_EQ(outer.calls,
              (std::vector<std::string>{"directoryExists(Known)", "directoryExists(New)"}));
    EXPECT_EQ(inner.calls, (std::vector<std::string>{"createDir(New)", "currentDir",
                                                     "setCurrentDir(/elsewhere)"}));
}

} // namespace
