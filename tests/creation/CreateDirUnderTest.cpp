#include "CodePage932.h"
#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "Platform.h"
#include "TempDir.h"
#include "creation/Creation.h"
#include "rtl/CurrentDir.h"
#include "rtl/FileSystem.h"
#include "rtl/Files.h"
#include "rtl/Path.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using testing_support::FakeFileSystem;
using testing_support::kWindows;
using testing_support::Native;
using testing_support::PerPlatform;
using testing_support::SystemPath;
using testing_support::TempDir;

struct OnDisk : NamedCase {
    std::vector<std::string> dirs;  // made first, relative to the temporary directory
    std::vector<std::string> files; // likewise
    std::string base;               // relative to the temporary directory
    std::string name;
    bool made;
    std::set<std::string> after; // the whole temporary tree afterwards
};

// The base directory is Work inside a fresh temporary directory, and the
// current directory as in the program, so that a directory made beside
// the base directory (the temporary directory's own tree) would show.
class CreateDirUnderOnDisk : public testing::TestWithParam<OnDisk> {
protected:
    TempDir m_temp;
};

TEST_P(CreateDirUnderOnDisk, MakesTheOneDirectoryInsideTheBase) {
    const OnDisk& c = GetParam();
    m_temp.makeDir("Work");
    for (const auto& dir : c.dirs)
        m_temp.makeDir(dir);
    for (const auto& file : c.files)
        m_temp.makeFile(file);
    std::filesystem::current_path(m_temp.path() / "Work");
    const std::string base = c.base.empty() ? std::string() : m_temp.str() + Native("/" + c.base);
    EXPECT_EQ(creation::CreateDirUnder(base, c.name), c.made);
    EXPECT_EQ(m_temp.tree(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    CreateDirUnder, CreateDirUnderOnDisk,
    testing::Values(
        OnDisk{"new_name", {}, {}, "Work", "Dir7", true, {"Work/", "Work/Dir7/"}},
        OnDisk{"existing_directory",
               {"Work/Dir7"},
               {},
               "Work",
               "Dir7",
               false,
               {"Work/", "Work/Dir7/"}},
        // A file with the target's name: the call fails and makes nothing,
        // no WorkDir7 beside the base either.
        OnDisk{"file_named_like_target",
               {},
               {"Work/Dir7"},
               "Work",
               "Dir7",
               false,
               {"Work/", "Work/Dir7"}},
        OnDisk{"nested_with_parent",
               {"Work/A"},
               {},
               "Work",
               "A/B",
               true,
               {"Work/", "Work/A/", "Work/A/B/"}},
        OnDisk{"nested_without_parent", {}, {}, "Work", "A/B", false, {"Work/"}},
        // WorkA beside the base is not the parent: nothing is made in it.
        OnDisk{
            "nested_parent_beside_base", {"WorkA"}, {}, "Work", "A/B", false, {"Work/", "WorkA/"}},
        OnDisk{"empty_name", {}, {}, "Work", "", false, {"Work/"}},
        // A base that already ends in the separator, as a root does, gets
        // no second one.
        OnDisk{"base_ending_in_separator", {}, {}, "Work/", "Dir7", true, {"Work/", "Work/Dir7/"}},
        OnDisk{"no_base_directory", {}, {}, "", "Dir7", false, {"Work/"}},
        // The system would read base + "/" + "/Dir7" as Work/Dir7, while the
        // caller tested /Dir7 at the root: nothing is made.
        OnDisk{"name_beginning_with_separator", {}, {}, "Work", "/Dir7", false, {"Work/"}},
        // The name goes in as typed, and ".." leads out of the base.
        OnDisk{"name_climbing_out", {}, {}, "Work", "../Beside", true, {"Work/", "Beside/"}},
        // On Windows these name the null device: nothing can be made (Wine
        // would answer success and make nothing). On Linux they are names
        // like any other.
        OnDisk{"device_name",
               {},
               {},
               "Work",
               "NUL",
               !kWindows,
               PerPlatform<std::set<std::string>>({"Work/", "Work/NUL/"}, {"Work/"})},
        OnDisk{"device_name_with_extension",
               {},
               {},
               "Work",
               "nul.txt",
               !kWindows,
               PerPlatform<std::set<std::string>>({"Work/", "Work/nul.txt/"}, {"Work/"})},
        OnDisk{"device_name_nested",
               {"Work/A"},
               {},
               "Work",
               "A/Con",
               !kWindows,
               PerPlatform<std::set<std::string>>({"Work/", "Work/A/", "Work/A/Con/"},
                                                  {"Work/", "Work/A/"})},
        // A longer name only begins like one: it is made everywhere.
        OnDisk{"longer_than_a_device_name", {}, {}, "Work", "NULL", true, {"Work/", "Work/NULL/"}}),
    CaseName());

// The base and the expected calls are absolute paths as the system writes
// them (SystemPath: "/work" is C:\work on Windows); the name is as typed.
struct Joined : NamedCase {
    std::string base;
    std::string name;
    bool createSucceeds;
    std::vector<std::string> calls; // what reached the file system
    bool made;
};

class CreateDirUnderJoins : public testing::TestWithParam<Joined> {};

TEST_P(CreateDirUnderJoins, InOneAttempt) {
    const Joined& c = GetParam();
    FakeFileSystem fake;
    fake.createSucceeds = c.createSucceeds;
    fake.directories = {SystemPath("/"), SystemPath("/work")};
    rtl::ScopedFileSystem install(fake);
    EXPECT_EQ(creation::CreateDirUnder(c.base, c.name), c.made);
    EXPECT_EQ(fake.calls, c.calls);
}

std::string CreateDirCall(const std::string& dir) {
    return "createDir(" + dir + ")";
}

INSTANTIATE_TEST_SUITE_P(
    CreateDirUnder, CreateDirUnderJoins,
    testing::Values(
        Joined{"root", SystemPath("/"), "Dir7", true, {CreateDirCall(SystemPath("/Dir7"))}, true},
        Joined{"root_refused",
               SystemPath("/"),
               "Dir7",
               false,
               {CreateDirCall(SystemPath("/Dir7"))},
               false},
        Joined{
            "root_empty_name", SystemPath("/"), "", true, {CreateDirCall(SystemPath("/"))}, false},
        Joined{"below_root",
               SystemPath("/work"),
               "Dir7",
               true,
               {CreateDirCall(SystemPath("/work/Dir7"))},
               true},
        Joined{"refused_once_only",
               SystemPath("/work"),
               "Dir7",
               false,
               {CreateDirCall(SystemPath("/work/Dir7"))},
               false},
        Joined{"empty_name",
               SystemPath("/work"),
               "",
               false,
               {CreateDirCall(SystemPath("/work/"))},
               false},
        // The name goes in as typed, with its own separators.
        Joined{"nested_name",
               SystemPath("/work"),
               "A/B",
               true,
               {CreateDirCall(SystemPath("/work/") + "A/B")},
               true},
        Joined{"no_base", "", "Dir7", true, {}, false},
        // A name that begins with the separator never reaches the system.
        Joined{"name_beginning_with_separator", SystemPath("/work"), "/Dir7", true, {}, false},
        Joined{"root_and_name_beginning_with_separator", SystemPath("/"), "/Dir7", true, {}, false},
        Joined{"lone_separator", SystemPath("/work"), "/", true, {}, false},
        // On Linux a backslash is a character like any other; on Windows it
        // is the separator.
        Joined{"backslash_first", SystemPath("/work"), "\\Dir7", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/\\Dir7")}, {}),
               !kWindows},
        // On Windows a drive letter and a colon name a place of their own
        // (the current directory of drive D:); on Linux it is an ordinary name.
        Joined{"drive_letter_first", SystemPath("/work"), "D:Dir7", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/D:Dir7")}, {}),
               !kWindows},
        // On Windows a name whose last component is a reserved device name
        // never reaches the system; on Linux it is an ordinary name.
        Joined{"device_nul", SystemPath("/work"), "NUL", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/NUL")}, {}), !kWindows},
        Joined{"device_with_extension", SystemPath("/work"), "nul.txt", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/nul.txt")}, {}),
               !kWindows},
        Joined{"device_com_any_case", SystemPath("/work"), "cOm7.tar.gz", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/cOm7.tar.gz")}, {}),
               !kWindows},
        Joined{"device_lpt_trailing_dots_and_spaces", SystemPath("/work"), "LPT1. .", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/work/LPT1. .")}, {}),
               !kWindows},
        Joined{"device_last_component", SystemPath("/"), "A/aux", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/A/aux")}, {}), !kWindows},
        Joined{"device_prn_in_root", SystemPath("/"), "PRN", true,
               PerPlatform<std::vector<std::string>>({CreateDirCall("/PRN")}, {}), !kWindows},
        // Names that only look like one reach the system everywhere.
        Joined{"not_a_device_com0",
               SystemPath("/work"),
               "COM0",
               true,
               {CreateDirCall(SystemPath("/work/COM0"))},
               true},
        Joined{"not_a_device_conx",
               SystemPath("/work"),
               "CONx.txt",
               true,
               {CreateDirCall(SystemPath("/work/CONx.txt"))},
               true},
        Joined{"dot_dot_unchanged",
               SystemPath("/work"),
               "../Dir7",
               true,
               {CreateDirCall(SystemPath("/work/") + "../Dir7")},
               true}),
    CaseName());

// --- Names in code page 932 that end in or hold the byte 5C ---

using testing_support::kDeetaHyo;
using testing_support::kHyo;
using testing_support::kSofuto;

// CreateDirUnder puts the separator after a base that ends in 表 (95 5C),
// whose last byte is the backslash's but whose last character is not: without
// it, base + name would be データ表表1 beside データ表.
class CodePage932CreateDirUnder : public testing_support::InCodePage932 {};

TEST_F(CodePage932CreateDirUnder, JoinsWithTheSeparatorAfterANameEndingIn5C) {
    const std::string delim(1, rtl::PathDelim);
    struct Row {
        std::string base;
        std::string name;
        std::string call;
    };
    const std::vector<Row> rows{
        {SystemPath("/work/") + kDeetaHyo, kHyo + "1",
         SystemPath("/work/") + kDeetaHyo + delim + kHyo + "1"},
        {SystemPath("/work/") + kSofuto, kHyo + "2",
         SystemPath("/work/") + kSofuto + delim + kHyo + "2"},
        {SystemPath("/") + kDeetaHyo, "x", SystemPath("/") + kDeetaHyo + delim + "x"},
        {SystemPath("/"), kHyo, SystemPath("/") + kHyo},
    };
    for (const Row& row : rows) {
        FakeFileSystem fake;
        rtl::ScopedFileSystem install(fake);
        EXPECT_TRUE(creation::CreateDirUnder(row.base, row.name));
        EXPECT_EQ(fake.calls, std::vector<std::string>{CreateDirCall(row.call)});
    }
}

// The batch's numbered names inside データ表 and ソフト, as the program makes
// them: the base directory read back from the current directory.
TEST_F(CodePage932CreateDirUnder, MakesTheDirectoriesInsideTheBase) {
    TempDir temp;
    const auto list = [](const std::string& dir) {
        std::vector<std::string> names;
        EXPECT_EQ(rtl::systemFileSystem().listSubdirectories(dir, names), 0) << dir;
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const std::string& folder : {kDeetaHyo, kSofuto}) {
        rtl::ChDir(temp.str());
        ASSERT_TRUE(rtl::CreateDir(temp.str() + rtl::PathDelim + folder));
        rtl::ChDir(folder);
        const std::string base = rtl::GetCurrentDir();
        EXPECT_EQ(base, temp.str() + rtl::PathDelim + folder);
        for (const char* number : {"1", "2", "3"})
            EXPECT_TRUE(creation::CreateDirUnder(base, kHyo + number)) << number;
        EXPECT_EQ(list(base), (std::vector<std::string>{kHyo + "1", kHyo + "2", kHyo + "3"}));
    }
    // Nothing beside them.
    EXPECT_EQ(list(temp.str()), (std::vector<std::string>{kSofuto, kDeetaHyo}));
}

} // namespace
