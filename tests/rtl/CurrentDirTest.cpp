#include "rtl/CurrentDir.h"

#include "AnsiNames.h"
#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "Platform.h"
#include "TempDir.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSystem.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using testing_support::FakeFileSystem;
using testing_support::kWindows;
using testing_support::Native;
using testing_support::PerPlatform;
using testing_support::RootOf;
using testing_support::TempDir;
namespace winerror = testing_support::winerror;

class CurrentDir : public testing::Test {
protected:
    TempDir m_temp;
};

TEST_F(CurrentDir, ChDirMovesAndGetCurrentDirReadsBack) {
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str());
    m_temp.makeDir("Sub/Deeper");
    rtl::ChDir("Sub");
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + Native("/Sub"));
    rtl::ChDir(Native("Deeper/"));
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + Native("/Sub/Deeper")); // no trailing separator
    // The root alone keeps its separator ("/", "C:\").
    const std::string root = RootOf(m_temp.str());
    rtl::ChDir(root);
    EXPECT_EQ(rtl::GetCurrentDir(), root);
    rtl::ChDir(m_temp.str());
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str());
}

// The drive chooser switches drives with the bare letter and colon; the
// system then picks that drive's directory: for the drive already current,
// the current directory itself.
TEST_F(CurrentDir, ABareDriveKeepsThatDrivesDirectory) {
    if (!kWindows)
        GTEST_SKIP() << "Linux has no drive letters";
    m_temp.makeDir("Sub");
    rtl::ChDir("Sub");
    rtl::ChDir(m_temp.str().substr(0, 2)); // "C:"
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + Native("/Sub"));
}

TEST_F(CurrentDir, LongPathsAreReadWhole) {
    // Through the 8-bit calls Windows makes directories of at most 248
    // characters and keeps a current directory of at most MAX_PATH - 2;
    // Linux takes thousands.
    const std::size_t limit = PerPlatform<std::size_t>(2500, 248);
    std::string relative;
    for (int level = 0; m_temp.str().size() + relative.size() + 62 <= limit; ++level)
        relative +=
            (level ? Native("/") : "") + std::string(60, static_cast<char>('a' + level % 26));
    ASSERT_GT(m_temp.str().size() + relative.size(), kWindows ? 200u : 2000u);
    m_temp.makeDir(relative);
    rtl::ChDir(relative);
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + Native("/") + relative);
}

// Linux lets the current directory be removed, and it then has no name;
// Windows refuses to remove a directory that is a process's current one.
TEST_F(CurrentDir, RemovingTheCurrentDirectoryEmptiesItOrIsRefused) {
    m_temp.makeDir("Gone");
    rtl::ChDir("Gone");
    std::error_code error;
    const bool removed = std::filesystem::remove(m_temp.path() / "Gone", error);
    EXPECT_EQ(removed, !kWindows) << error.message();
    EXPECT_EQ(rtl::GetCurrentDir(), kWindows ? m_temp.str() + Native("/Gone") : "");
}

struct RealFailure : NamedCase {
    std::string dir;
    int code;
    const char* message;
};

class ChDirFailsOn : public testing::TestWithParam<RealFailure> {
protected:
    TempDir m_temp;
};

TEST_P(ChDirFailsOn, RaisesTheMappedErrorAndStaysPut) {
    m_temp.makeFile("File");
    try {
        rtl::ChDir(GetParam().dir);
        ADD_FAILURE() << "entered " << GetParam().dir;
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), GetParam().code);
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str());
}

INSTANTIATE_TEST_SUITE_P(
    ChDir, ChDirFailsOn,
    // On Windows the system's own number chooses the text: ERROR_DIRECTORY
    // (267) and ERROR_FILENAME_EXCED_RANGE (206) have none of their own.
    testing::Values(RealFailure{"missing", "Missing", 2, "File not found"},
                    RealFailure{"empty", "", 2, "File not found"},
                    RealFailure{"a_file", "File", PerPlatform(3, winerror::kDirectory),
                                PerPlatform("Invalid filename", "I/O error 267")},
                    RealFailure{"below_a_file", Native("File/Sub"), 3, "Invalid filename"},
                    RealFailure{"name_too_long", std::string(5000, 'n'),
                                PerPlatform(3, winerror::kFilenameExcedRange),
                                PerPlatform("Invalid filename", "I/O error 206")}),
    CaseName());

// A system error number and the error raised for it, on one platform.
struct Raised {
    int systemError;
    int code;
    std::string message;
};

struct InjectedFailure : NamedCase {
    Raised posix;   // errno
    Raised windows; // GetLastError
};

class ChDirReports : public testing::TestWithParam<InjectedFailure> {};

TEST_P(ChDirReports, TheTextForTheSystemsNumber) {
    const Raised& expected = PerPlatform(GetParam().posix, GetParam().windows);
    FakeFileSystem fake;
    fake.setCurrentDirError = expected.systemError;
    rtl::ScopedFileSystem install(fake);
    try {
        rtl::ChDir(Native("/somewhere"));
        ADD_FAILURE() << "no error raised";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), expected.code);
        EXPECT_EQ(std::string(error.what()), expected.message);
    }
}

// errno values are mapped onto the numbers with a text, or kept as their
// negative; Windows' numbers are the numbers that choose the texts.
INSTANTIATE_TEST_SUITE_P(
    ChDir, ChDirReports,
    testing::Values(InjectedFailure{"access_denied",
                                    {EACCES, 5, "File access denied"},
                                    {winerror::kAccessDenied, 5, "File access denied"}},
                    InjectedFailure{"not_permitted",
                                    {EPERM, 5, "File access denied"},
                                    {winerror::kPrivilegeNotHeld, 1314, "I/O error 1314"}},
                    InjectedFailure{"too_many_files",
                                    {EMFILE, 4, "Too many open files"},
                                    {winerror::kTooManyOpenFiles, 4, "Too many open files"}},
                    InjectedFailure{"disk_full",
                                    {ENOSPC, 101, "Disk full"},
                                    {winerror::kDiskFull, 112, "I/O error 112"}},
                    InjectedFailure{"input_output",
                                    {EIO, -EIO, "I/O error -" + std::to_string(EIO)},
                                    {winerror::kIoDevice, 1117, "I/O error 1117"}},
                    InjectedFailure{"loop",
                                    {ELOOP, -ELOOP, "I/O error -" + std::to_string(ELOOP)},
                                    {winerror::kCantResolveFilename, 1921, "I/O error 1921"}}),
    CaseName());

#ifdef _WIN32
// A current directory whose name holds a character the ANSI code page lacks
// (the program started there) is read back as a path that designates it, or
// one that designates no directory, never the one its best fit names
// (a＼b read as a\b, which exists beside it).
using CurrentDirTheCodePageLacks = testing_support::InLackedName;

TEST_P(CurrentDirTheCodePageLacks, IsReadBackAsAPathThatDesignatesNoOtherDirectory) {
    ASSERT_TRUE(SetCurrentDirectoryW(m_made.c_str()));
    const std::string dir = rtl::GetCurrentDir();
    SetCurrentDirectoryW(m_root.c_str());
    const std::wstring designated = testing_support::designatedDirectory(dir);
    if (!designated.empty()) {
        EXPECT_EQ(designated, testing_support::designatedDirectory(m_made)) << dir;
    }
}

INSTANTIATE_TEST_SUITE_P(Win32, CurrentDirTheCodePageLacks,
                         testing::ValuesIn(testing_support::kLackedNames),
                         testing_support::CaseName());
#endif

} // namespace
