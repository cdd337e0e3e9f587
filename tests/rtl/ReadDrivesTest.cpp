// The drives offered by the drive chooser on Windows: one per drive letter
// of a kind the chooser shows. Linux's drives come from the mount table and
// are tested with the chooser.

#include "rtl/Drives.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

TEST(ReadDrives, OffersEachDriveLetterOnceInOrderAtItsRoot) {
#ifdef _WIN32
    const std::vector<rtl::DriveInfo> drives = rtl::readDrives();
    ASSERT_FALSE(drives.empty());
    const DWORD present = GetLogicalDrives();
    char previous = '\0';
    for (const rtl::DriveInfo& drive : drives) {
        ASSERT_TRUE(drive.letter >= 'A' && drive.letter <= 'Z') << int(drive.letter);
        EXPECT_GT(drive.letter, previous);
        previous = drive.letter;
        EXPECT_NE(present & (DWORD(1) << (drive.letter - 'A')), 0u) << drive.letter;
        EXPECT_EQ(drive.mountPoint, std::string(1, drive.letter) + ":\\");
        // Only a network drive has a remote name; a removable one is never
        // asked for anything.
        if (drive.kind != rtl::DriveKind::Network) {
            EXPECT_EQ(drive.source, "") << drive.letter;
        }
        if (drive.kind == rtl::DriveKind::Removable) {
            EXPECT_EQ(drive.label, "") << drive.letter;
        }
    }
#else
    GTEST_SKIP() << "Linux has no drive letters";
#endif
}

TEST(ReadDrives, OffersTheFixedDriveOfTheTemporaryFolder) {
#ifdef _WIN32
    const std::string temp = std::filesystem::temp_directory_path().string();
    ASSERT_GE(temp.size(), 3u);
    ASSERT_EQ(temp[1], ':') << temp;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(temp[0])));
    int found = 0;
    for (const rtl::DriveInfo& drive : rtl::readDrives()) {
        if (drive.letter == letter) {
            ++found;
            EXPECT_EQ(drive.kind, rtl::DriveKind::Fixed);
        }
    }
    EXPECT_EQ(found, 1) << temp;
#else
    GTEST_SKIP() << "Linux has no drive letters";
#endif
}

} // namespace
