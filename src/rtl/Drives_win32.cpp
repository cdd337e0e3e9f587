#include "rtl/Drives.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
#include <winnetwk.h>

namespace rtl {

namespace {

std::optional<DriveKind> kindOf(UINT driveType) {
    switch (driveType) {
    case DRIVE_REMOVABLE:
        return DriveKind::Removable;
    case DRIVE_FIXED:
        return DriveKind::Fixed;
    case DRIVE_REMOTE:
        return DriveKind::Network;
    case DRIVE_CDROM:
        return DriveKind::CdRom;
    case DRIVE_RAMDISK:
        return DriveKind::Ram;
    default:
        return std::nullopt;
    }
}

// The volume label of the drive whose root is root; empty when it has none
// or cannot be read (a CD-ROM drive with no disc).
std::string volumeLabel(const std::string& root) {
    char label[MAX_PATH + 1] = {};
    if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                              0) == 0)
        return std::string();
    return label;
}

// The remote name of the network drive "X:"; empty when it cannot be read.
std::string remoteName(const std::string& drive) {
    std::vector<char> name(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(name.size());
        const DWORD result = WNetGetConnectionA(drive.c_str(), name.data(), &size);
        if (result == NO_ERROR)
            return name.data();
        if (result != ERROR_MORE_DATA || size <= name.size())
            return std::string();
        name.resize(size);
    }
}

// Keeps the system from asking the user to insert a disc while the drives
// are looked at; the previous mode comes back at the end.
class QuietErrorMode {
public:
    QuietErrorMode() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    QuietErrorMode(const QuietErrorMode&) = delete;
    QuietErrorMode& operator=(const QuietErrorMode&) = delete;
    ~QuietErrorMode() { SetErrorMode(m_previous); }

private:
    UINT m_previous;
};

} // namespace

std::vector<DriveInfo> readDrives() {
    const QuietErrorMode quiet;
    std::vector<DriveInfo> drives;
    const DWORD present = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((present & (DWORD(1) << i)) == 0)
            continue;
        DriveInfo drive;
        drive.letter = static_cast<char>('A' + i);
        const std::string bare = std::string(1, drive.letter) + ":";
        drive.mountPoint = bare + "\\";
        const std::optional<DriveKind> kind = kindOf(GetDriveTypeA(drive.mountPoint.c_str()));
        if (!kind)
            continue;
        drive.kind = *kind;
        switch (drive.kind) {
        case DriveKind::Removable:
            break;
        case DriveKind::Network:
            drive.source = remoteName(bare);
            if (drive.source.empty())
                drive.label = volumeLabel(drive.mountPoint);
            break;
        case DriveKind::Fixed:
        case DriveKind::CdRom:
        case DriveKind::Ram:
            drive.label = volumeLabel(drive.mountPoint);
            break;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

} // namespace rtl
