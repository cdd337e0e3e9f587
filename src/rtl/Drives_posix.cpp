/*
 * Builds the drive list of a Linux machine from the text of its mount table. The text is split
 * into entries, the last entry for a mount point wins, and each survivor is classified by file
 * system type, source and mount point, or dropped. Questions the table cannot answer go through
 * DeviceInfo, so the table logic can run on any text; SystemDeviceInfo answers them from /dev,
 * /sys and stat. Order matters: the network mounts are collected before any mount point is looked
 * at, and a missing root is added last, to a list already sorted.
 */
#include "DirHandle_posix.h"
#include "rtl/Drives.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <optional>
#include <set>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

// Compares whole path components, and a directory counts as under itself. For dir "/mnt/nas", the
// path "/mnt/nas/a" matches, but "/mnt/nas2" does not, because its character at index 8 is '2' and
// not '/'.
bool isUnder(const std::string& path, const std::string& dir) {
    if (dir == "/")
        return !path.empty() && path[0] == '/';
    return path.compare(0, dir.size(), dir) == 0 &&
           (path.size() == dir.size() || path[dir.size()] == '/');
}

bool isUnderAny(const std::string& path, std::initializer_list<const char*> dirs) {
    return std::any_of(dirs.begin(), dirs.end(),
                       [&](const char* dir) { return isUnder(path, dir); });
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Types are matched whole, so a FUSE type needs its "fuse." prefix. The set also decides which
// mount points go into networkMounts: with a type left out, local mounts beneath such a mount
// would be checked with isDirectory.
const std::set<std::string>& networkTypes() {
    static const std::set<std::string> types = {"nfs",
                                                "nfs4",
                                                "cifs",
                                                "smb3",
                                                "smbfs",
                                                "ncpfs",
                                                "afs",
                                                "ceph",
                                                "glusterfs",
                                                "lustre",
                                                "9p",
                                                "davfs",
                                                "fuse.sshfs",
                                                "fuse.rclone",
                                                "fuse.s3fs",
                                                "fuse.davfs",
                                                "fuse.glusterfs",
                                                "fuse.cephfs",
                                                "fuse.curlftpfs",
                                                "fuse.gcsfuse"};
    return types;
}

// Kernel and desktop file systems that hold no user data, and the read-only
// layers a system is assembled from (container overlays, snap images).
const std::set<std::string>& pseudoTypes() {
    static const std::set<std::string> types = {"proc",          "sysfs",
                                                "devtmpfs",      "devpts",
                                                "cgroup",        "cgroup2",
                                                "securityfs",    "debugfs",
                                                "tracefs",       "configfs",
                                                "fusectl",       "pstore",
                                                "bpf",           "mqueue",
                                                "hugetlbfs",     "autofs",
                                                "binfmt_misc",   "efivarfs",
                                                "selinuxfs",     "rpc_pipefs",
                                                "nfsd",          "nsfs",
                                                "rootfs",        "overlay",
                                                "aufs",          "squashfs",
                                                "devfs",         "usbfs",
                                                "xenfs",         "fuse.gvfsd-fuse",
                                                "fuse.portal",   "fuse.lxcfs",
                                                "fuse.snapfuse", "fuse.xdg-document-portal"};
    return types;
}

// File systems that live on a block device even when the mount table does
// not name one under /dev (ZFS datasets, for one).
const std::set<std::string>& diskTypes() {
    static const std::set<std::string> types = {
        "ext2",    "ext3", "ext4",   "xfs",      "btrfs", "zfs",   "jfs",     "reiserfs",
        "f2fs",    "vfat", "msdos",  "exfat",    "ntfs",  "ntfs3", "fuseblk", "hfs",
        "hfsplus", "apfs", "nilfs2", "bcachefs", "ufs",   "minix"};
    return types;
}

// The order of the tests decides. Network, CD-ROM and RAM types win even at "/", so a root on nfs
// is a Network drive; an overlay root is Fixed, while an overlay elsewhere is dropped. No value
// means the entry is no drive.
std::optional<DriveKind> classify(const MountEntry& entry, const DeviceInfo& devices) {
    const std::string& type = entry.fsType;
    if (networkTypes().count(type) != 0)
        return DriveKind::Network;
    if (type == "iso9660" || type == "udf")
        return DriveKind::CdRom;
    if (type == "tmpfs" || type == "ramfs")
        return DriveKind::Ram;
    // The root is always offered, whatever a container assembles it from.
    if (entry.mountPoint == "/")
        return DriveKind::Fixed;
    // Tested before the source, because a squashfs image mounted from /dev/loop0 would otherwise
    // pass as a disk.
    if (pseudoTypes().count(type) != 0)
        return std::nullopt;
    // A ZFS source such as "tank/home" does not start with /dev/ and gets through by its type
    // alone.
    if (!startsWith(entry.source, "/dev/") && diskTypes().count(type) == 0)
        return std::nullopt;
    // The mount point is tried first, so a disk under /media counts as removable even when the
    // system does not flag it so.
    if (isUnderAny(entry.mountPoint, {"/media", "/run/media"}) || devices.isRemovable(entry.source))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

} // namespace

std::string unescapeMountField(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash; anything shorter or not octal is
        // copied as it stands. The first digit stops at 3 so that the value fits in one byte (\377
        // is 255).
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a space. The result is not scanned
                // again, so \134040 becomes the four characters \040.
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Fields are split before their escapes are undone, so a mount point with a space in it, written
// as \040, stays one field. From "/dev/sda1 / ext4 rw 0 0" the first three fields are kept and the
// rest is ignored.
std::vector<MountEntry> parseMountTable(const std::string& text) {
    std::vector<MountEntry> entries;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        // The first three fields, separated by white space.
        std::string fields[3];
        int count = 0;
        std::size_t i = lineStart;
        while (count < 3) {
            while (i < lineEnd && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            if (i == lineEnd)
                break;
            const std::size_t start = i;
            while (i < lineEnd && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            fields[count++] = text.substr(start, i - start);
        }
        // Moves on before the short-line test, since the continue below would otherwise read the
        // same line forever.
        lineStart = lineEnd + 1;
        if (count < 3)
            continue;
        entries.push_back({unescapeMountField(fields[0]), unescapeMountField(fields[1]),
                           unescapeMountField(fields[2])});
    }
    return entries;
}

std::vector<DriveInfo> drivesFromMountTable(const std::string& text, const DeviceInfo& devices) {
    // A later line for the same mount point hides the earlier one.
    std::map<std::string, MountEntry> byMountPoint;
    for (MountEntry& entry : parseMountTable(text)) {
        if (entry.mountPoint.empty() || entry.mountPoint[0] != '/')
            continue;
        std::string key = entry.mountPoint;
        byMountPoint[key] = std::move(entry);
    }

    // Gathered from the map and not from the raw lines, so a network mount hidden by a later line
    // for the same mount point does not count.
    std::vector<std::string> networkMounts;
    for (const auto& [mountPoint, entry] : byMountPoint) {
        if (networkTypes().count(entry.fsType) != 0)
            networkMounts.push_back(mountPoint);
    }
    // Holds for a network mount point itself and for everything below it. A local drive mounted
    // there is listed without the directory check, since even a stat of its path would have to
    // pass through the server.
    const auto underNetworkMount = [&](const std::string& path) {
        return std::any_of(networkMounts.begin(), networkMounts.end(),
                           [&](const std::string& net) { return isUnder(path, net); });
    };

    std::vector<DriveInfo> drives;
    for (const auto& [mountPoint, entry] : byMountPoint) {
        // Kernel interfaces and the device tree are no place for the user's
        // directories, whatever is mounted there.
        if (isUnderAny(mountPoint, {"/proc", "/sys", "/dev"}))
            continue;
        const std::optional<DriveKind> kind = classify(entry, devices);
        if (!kind)
            continue;
        // A file bind-mounted over another file is no drive. Only local
        // mount points are looked at; a network mount is never touched.
        if (*kind != DriveKind::Network && mountPoint != "/" && !underNetworkMount(mountPoint) &&
            !devices.isDirectory(mountPoint))
            continue;

        DriveInfo drive;
        drive.kind = *kind;
        drive.mountPoint = mountPoint;
        drive.source = entry.source;
        // Removable, RAM and network drives keep an empty label.
        if (*kind == DriveKind::Fixed || *kind == DriveKind::CdRom)
            drive.label = devices.label(entry.source);
        drives.push_back(std::move(drive));
    }
    // std::map already orders by mount point, and "/" sorts before every
    // other absolute path.
    return drives;
}

std::vector<DriveInfo> withRoot(std::vector<DriveInfo> drives) {
    // Looking at the front alone is enough only because the list is sorted by mount point, which
    // puts "/" first. An empty list, as from an unreadable mount table, becomes the root alone.
    if (drives.empty() || drives.front().mountPoint != "/") {
        DriveInfo root;
        root.kind = DriveKind::Fixed;
        root.mountPoint = "/";
        drives.insert(drives.begin(), std::move(root));
    }
    return drives;
}

namespace {

// Follows all symbolic links. A path that cannot be resolved comes back unchanged, so callers
// always have something to compare or open.
std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

// The whole of a file, or what could be read of it; empty when it cannot be
// opened. Plain reads: the streams would bring their locale machinery into
// the start-up.
std::string readFile(const std::string& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated; any other error ends the loop like the end
        // of the file and keeps the text read so far.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// Without a newline, find gives npos and substr returns the whole text; an unreadable file gives
// an empty string.
std::string readFirstLine(const std::string& file) {
    const std::string text = readFile(file);
    return text.substr(0, text.find('\n'));
}

// udev writes unsafe characters of a label as \xHH in the link name.
std::string unescapeUdevName(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both digits are checked first because stoi throws on text that is no number.
        // "My\x20Disk" becomes "My Disk", as hexadecimal 20 is 32, a space.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
            i += 3;
            continue;
        }
        out += name[i];
    }
    return out;
}

// Answers for the running machine. The labels are read once, in the constructor, while the
// removable flag and the directory test are looked up at each call.
class SystemDeviceInfo final : public DeviceInfo {
public:
    SystemDeviceInfo() {
        const std::string byLabel = "/dev/disk/by-label";
        DirHandle dir(byLabel.c_str());
        // With no by-label directory the map stays empty and every label reads as empty.
        if (dir.get() == nullptr)
            return;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (entry->d_name[0] == '.')
                continue;
            // Keyed by the device the link leads to, so that label() can search by device. When
            // two links lead to the same device, emplace keeps the first one read.
            m_labels.emplace(realPath(byLabel + "/" + entry->d_name),
                             unescapeUdevName(entry->d_name));
        }
    }

    bool isRemovable(const std::string& device) const override {
        if (!startsWith(device, "/dev/"))
            return false;
        const std::string real = realPath(device);
        const std::string name = real.substr(real.rfind('/') + 1);
        // The entry under /sys/class/block is a link into the device tree. It is resolved so that
        // cutting off the last component leads to the parent device: for sdb1 the path ends in
        // sdb/sdb1.
        std::string sysDir = realPath("/sys/class/block/" + name);
        // Only a partition has a file called "partition", and the removable flag belongs to the
        // whole disk, so sdb1 is answered by sdb. A missing flag file reads as empty and counts as
        // not removable.
        if (::access((sysDir + "/partition").c_str(), F_OK) == 0)
            sysDir = sysDir.substr(0, sysDir.rfind('/'));
        return readFirstLine(sysDir + "/removable") == "1";
    }

    std::string label(const std::string& device) const override {
        if (!startsWith(device, "/dev/"))
            return {};
        // The device is resolved like the keys were. A mount table may name a link such as
        // /dev/mapper/home, while the map holds the device node it leads to.
        const auto found = m_labels.find(realPath(device));
        return found == m_labels.end() ? std::string() : found->second;
    }

    // stat follows links, and any failure, such as a mount point that cannot be reached, counts as
    // no directory.
    bool isDirectory(const std::string& path) const override {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }

private:
    std::map<std::string, std::string> m_labels;
};

} // namespace

std::vector<DriveInfo> readDrives() {
    // If the table cannot be opened the text is empty, and withRoot still supplies one drive.
    const std::string text = readFile("/proc/self/mounts");
    const SystemDeviceInfo devices;
    return withRoot(drivesFromMountTable(text, devices));
}

} // namespace rtl
