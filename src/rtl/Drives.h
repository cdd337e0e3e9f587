// Mounted file systems offered by the drive chooser.
//
// On Windows a drive is a drive letter of one of the kinds below, found with
// GetLogicalDrives and GetDriveTypeA; its label comes from
// GetVolumeInformationA and a network drive's remote name from
// WNetGetConnectionA. Removable drives are not asked for a label, so an
// empty floppy or card reader is never touched.
//
// On Linux a "drive" is a mounted file system of one of the kinds below,
// named by its mount point. The list is read once from /proc/self/mounts and
// never touches a network mount: labels come from the /dev/disk/by-label
// links, the removable flag from /sys, and nothing calls statfs, so an
// unreachable server cannot hold up start-up.
#pragma once

#include <string>
#include <vector>

namespace rtl {

enum class DriveKind { Removable, Fixed, Network, CdRom, Ram };

struct DriveInfo {
    DriveKind kind = DriveKind::Fixed;
    // Windows: the drive letter, upper case as the system gives it ('C').
    // Linux: '\0'.
    char letter = '\0';
    // Where it is mounted, as the mount table has it (case kept); on Windows
    // the drive's root ("C:\").
    std::string mountPoint;
    // The mounted device or, for a network file system, the remote name
    // (server:/export, //server/share, user@host:/path). On Windows only a
    // network drive has one, as WNetGetConnectionA gives it
    // (\\server\share); empty when it cannot be read.
    std::string source;
    // Volume label (fixed and CD-ROM drives; on Windows also RAM drives, and
    // network drives whose remote name cannot be read); empty when there is
    // none.
    std::string label;
};

// The drives present now. Windows: in letter order, drives of other kinds
// left out. Linux: read /proc/self/mounts once, classify each line and
// leave out pseudo file systems; the root comes first, then the rest by
// mount point.
std::vector<DriveInfo> readDrives();

#ifndef _WIN32

// The chooser's texts for these drives, and which drive holds a path, are
// made in the chooser layer (src/chooser/DriveItems.h).

// --- The pieces behind readDrives, for systems with a mount table. ---

// One line of a mount table with its escapes (\040 \011 \012 \134) undone.
struct MountEntry {
    std::string source;
    std::string mountPoint;
    std::string fsType;
};

// Undoes the octal escapes the kernel writes into mount table fields.
std::string unescapeMountField(const std::string& field);

// Splits mount table text (the /proc/self/mounts format) into entries;
// lines with fewer than three fields are skipped.
std::vector<MountEntry> parseMountTable(const std::string& text);

// What classification needs to know about the machine beyond the table.
class DeviceInfo {
public:
    DeviceInfo() = default;
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;
    virtual ~DeviceInfo() = default;

    // True when the block device is one the system calls removable.
    virtual bool isRemovable(const std::string& device) const = 0;
    // The volume label of the block device; empty when it has none.
    virtual std::string label(const std::string& device) const = 0;
    // True when path is a directory. Asked only of local mount points that
    // do not lie under a network mount.
    virtual bool isDirectory(const std::string& path) const = 0;
};

// The drives a mount table describes, classified and ordered as readDrives
// returns them. A mount point mounted over again counts once, as its last
// line says.
std::vector<DriveInfo> drivesFromMountTable(const std::string& text, const DeviceInfo& devices);

// drives with the root put first as a fixed drive when no line offered it
// (a chroot or sandbox whose root is no mount point of its own), so that the
// chooser always has the drive every path lies on.
std::vector<DriveInfo> withRoot(std::vector<DriveInfo> drives);

#endif // !_WIN32

} // namespace rtl
