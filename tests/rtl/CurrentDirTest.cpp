#include "CurrentDir.h"

#include "Exceptions.h"
#include "FakeFileSystem.h"
#include "FileSystem.h"
#include "TempDir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using testing_support::FakeFileSystem;
using testing_support::TempDir;

class CurrentDir : public testing::Test {
protected:
    TempDir m_temp;
};

TEST_F(CurrentDir, ChDirMovesAndGetCurrentDirReadsBack) {
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str());
    m_temp.makeDir("Sub/Deeper");
    rtl::ChDir("Sub");
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + "/Sub");
    rtl::ChDir("Deeper/");
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + "/Sub/Deeper"); // no trailing separator
    rtl::ChDir("/");
    EXPECT_EQ(rtl::GetCurrentDir(), "/");
    rtl::ChDir(m_temp.str());
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str());
}

TEST_F(CurrentDir, LongPathsAreReadWhole) {
    std::string relative;
    for (int level = 0; level < 40; ++level)
        relative += (level ? "/" : "") + std::string(60, static_cast<char>('a' + level % 26));
    m_temp.makeDir(relative);
    rtl::ChDir(relative);
    EXPECT_EQ(rtl::GetCurrentDir(), m_temp.str() + "/" + relative);
}

TEST_F(CurrentDir, ARemovedCurrentDirectoryReadsEmpty) {
    m_temp.makeDir("Gone");
    rtl::ChDir("Gone");
    std::filesystem::remove(m_temp.path() / "Gone");
    EXPECT_EQ(rtl::GetCurrentDir(), "");
}

struct RealFailure {
    const char* tag;
    std::string dir;
    int code;
    const char* message;
};

void PrintTo(const RealFailure& c, std::ostream* out) {
    *out << c.tag;
}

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
    testing::Values(RealFailure{"missing", "Missing", 2, "File not found"},
                    RealFailure{"empty", "", 2, "File not found"},
                    RealFailure{"a_file", "File", 3, "Invalid filename"},
                    RealFailure{"below_a_file", "File/Sub", 3, "Invalid filename"},
                    RealFailure{"name_too_long", std::string(5000, 'n'), 3, "Invalid filename"}),
    [](const testing::TestParamInfo<RealFailure>& info) { return std::string(info.param.tag); });

struct InjectedFailure {
    const char* tag;
    int systemError;
    int code;
    std::string message;
};

void PrintTo(const InjectedFailure& c, std::ostream* out) {
    *out << c.tag;
}

class ChDirReports : public testing::TestWithParam<InjectedFailure> {};

TEST_P(ChDirReports, TheTextForTheSystemsNumber) {
    FakeFileSystem fake;
    fake.setCurrentDirError = GetParam().systemError;
    rtl::ScopedFileSystem install(fake);
    try {
        rtl::ChDir("/somewhere");
        ADD_FAILURE() << "no error raised";
    } catch (const rtl::EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), GetParam().code);
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChDir, ChDirReports,
    testing::Values(InjectedFailure{"access_denied", EACCES, 5, "File access denied"},
                    InjectedFailure{"not_permitted", EPERM, 5, "File access denied"},
                    InjectedFailure{"too_many_files", EMFILE, 4, "Too many open files"},
                    InjectedFailure{"disk_full", ENOSPC, 101, "Disk full"},
                    InjectedFailure{"input_output", EIO, -EIO, "I/O error -" + std::to_string(EIO)},
                    InjectedFailure{"loop", ELOOP, -ELOOP, "I/O error -" + std::to_string(ELOOP)}),
    [](const testing::TestParamInfo<InjectedFailure>& info) {
        return std::string(info.param.tag);
    });

} // namespace
