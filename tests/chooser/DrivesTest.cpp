// The mount table behind the drive chooser: unescaping, classification,
// order, labels, and that nothing is asked of a network mount.

#include "rtl/Drives.h"

#include "NamedCase.h"
#include "chooser/DriveItems.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

// Answers for the devices of the sample tables, and remembers every path
// it was asked about.
class FakeDevices final : public rtl::DeviceInfo {
public:
    // Leaves out /dev/sdc1 and /dev/sdd1 on purpose: the rows using them must come out removable
    // through their mount points under /media and /run/media alone.
    std::set<std::string> removable{"/dev/sdb1"};
    // A device without an entry, such as /dev/sr1, has an empty label, which the chooser text
    // shows as "[]".
    std::map<std::string, std::string> labels{
        {"/dev/sda1", "system"}, {"/dev/sda2", "My Data"}, {"/dev/sr0", "DISC_1"}};
    // Every path not named here counts as a directory, so the sample mount points need not exist
    // on the machine running the tests.
    std::set<std::string> notDirectories{"/etc/hosts"};
    // Holds device names and paths alike, in the order of the questions. It is mutable because the
    // three overriding methods are const and still have to record.
    mutable std::vector<std::string> asked;

    // Like the other two answers, this records the question before looking it up, so a question
    // with a negative or empty answer is logged as well.
    bool isRemovable(const std::string& device) const override {
        asked.push_back(device);
        return removable.count(device) != 0;
    }
    std::string label(const std::string& device) const override {
        asked.push_back(device);
        const auto found = labels.find(device);
        return found == labels.end() ? std::string() : found->second;
    }
    bool isDirectory(const std::string& path) const override {
        asked.push_back(path);
        return notDirectories.count(path) == 0;
    }
};

// Keeps the order of the drives, so comparing the result checks sorting and wording in one go.
std::vector<std::string> Texts(const std::vector<rtl::DriveInfo>& drives) {
    std::vector<std::string> texts;
    for (const rtl::DriveInfo& drive : drives)
        texts.push_back(chooser::driveText(drive));
    return texts;
}

// --- Unescaping ---

struct UnescapeCase : NamedCase {
    // The field as it stands in the mount table, where a blank is a backslash followed by 040; the
    // C++ literals double that backslash.
    std::string field;
    std::string expected;
};

class UnescapeMountField : public testing::TestWithParam<UnescapeCase> {};

// An escape is a backslash and three octal digits: 040 is 32, a blank, and 134 is 92, a backslash.
// Anything else stays as written. In \09b the 9 is no octal digit, and \04 at the end of the field
// is one digit short, so both come back unchanged.
TEST_P(UnescapeMountField, UndoesKernelEscapes) {
    EXPECT_EQ(rtl::unescapeMountField(GetParam().field), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UnescapeMountField,
    testing::Values(UnescapeCase{"plain", "/media/usb", "/media/usb"},
                    UnescapeCase{"blank", "/media/My\\040Stick", "/media/My Stick"},
                    UnescapeCase{"tab", "/mnt/a\\011b", "/mnt/a\tb"},
                    UnescapeCase{"newline", "/mnt/a\\012b", "/mnt/a\nb"},
                    UnescapeCase{"backslash", "/mnt/a\\134b", "/mnt/a\\b"},
                    UnescapeCase{"several", "\\040\\040x\\134", "  x\\"},
                    UnescapeCase{"not octal", "/mnt/a\\09b", "/mnt/a\\09b"},
                    UnescapeCase{"cut short", "/mnt/a\\04", "/mnt/a\\04"},
                    UnescapeCase{"trailing backslash", "/mnt/a\\", "/mnt/a\\"}),
    CaseName());

// --- One line each: kind and text, or left out ---

struct LineCase : NamedCase {
    std::string line;
    // Empty when the line must be left out.
    std::string text;
    // Compared only when text is not empty; rows for lines that are left out can therefore omit
    // it.
    rtl::DriveKind kind = rtl::DriveKind::Fixed;
};

class MountLine : public testing::TestWithParam<LineCase> {};

TEST_P(MountLine, ClassifiesAndNames) {
    const FakeDevices devices;
    // The rows are written without a line end, so it is added here.
    const std::vector<rtl::DriveInfo> drives =
        rtl::drivesFromMountTable(GetParam().line + "\n", devices);
    if (GetParam().text.empty()) {
        // The message after << is evaluated only when the check fails, which means there is a
        // drive and front() is valid.
        EXPECT_TRUE(drives.empty()) << chooser::driveText(drives.front());
        return;
    }
    // Has to stop the test on a mismatch, since the checks below index the first drive.
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(chooser::driveText(drives[0]), GetParam().text);
    EXPECT_EQ(drives[0].kind, GetParam().kind);
}

using K = rtl::DriveKind;

// The text depends on the kind: fixed, CD-ROM and RAM drives show the label in brackets, removable
// ones the mount point alone, network ones their remote name, or "[]" when the source is "none".
// The type alone does not decide whether a line is kept: tmpfs is kept at /tmp but dropped under
// /dev and /sys, and overlay is kept at / but dropped for a container layer. FUSE types differ as
// well: fuseblk is fixed, fuse.sshfs is network, and fuse.gvfsd-fuse is left out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MountLine,
    testing::Values(
        LineCase{"root ext4 with label", "/dev/sda1 / ext4 rw,relatime 0 0", "/ [system]",
                 K::Fixed},
        LineCase{"fixed with blank in label and mount point",
                 "/dev/sda2 /srv/My\\040Data ext4 rw 0 0", "/srv/My Data [My Data]", K::Fixed},
        LineCase{"fixed without label", "/dev/nvme0n1p3 /home btrfs rw 0 0", "/home []", K::Fixed},
        LineCase{"dataset without device", "tank/home /tank zfs rw 0 0", "/tank []", K::Fixed},
        LineCase{"removable by device", "/dev/sdb1 /mnt/stick vfat rw 0 0", "/mnt/stick",
                 K::Removable},
        LineCase{"removable under media", "/dev/sdc1 /media/anna/CARD exfat rw 0 0",
                 "/media/anna/CARD", K::Removable},
        LineCase{"removable under run media", "/dev/sdd1 /run/media/bo/Stick\\040Two ntfs3 rw 0 0",
                 "/run/media/bo/Stick Two", K::Removable},
        LineCase{"ntfs through fuse", "/dev/sda3 /win fuseblk rw 0 0", "/win []", K::Fixed},
        LineCase{"nfs", "files:/export/home /net/home nfs4 rw 0 0", "/net/home files:/export/home",
                 K::Network},
        LineCase{"cifs", "//server/share /mnt/share cifs rw 0 0", "/mnt/share //server/share",
                 K::Network},
        LineCase{"sshfs", "anna@box:/srv /mnt/box fuse.sshfs rw 0 0", "/mnt/box anna@box:/srv",
                 K::Network},
        LineCase{"network without remote name", "none /mnt/afs afs rw 0 0", "/mnt/afs []",
                 K::Network},
        LineCase{"cd-rom iso9660", "/dev/sr0 /media/cdrom iso9660 ro 0 0", "/media/cdrom [DISC_1]",
                 K::CdRom},
        LineCase{"cd-rom udf", "/dev/sr1 /mnt/dvd udf ro 0 0", "/mnt/dvd []", K::CdRom},
        LineCase{"ram tmpfs", "tmpfs /tmp tmpfs rw 0 0", "/tmp []", K::Ram},
        LineCase{"ram ramfs", "ramfs /mnt/ram ramfs rw 0 0", "/mnt/ram []", K::Ram},
        LineCase{"overlay root of a container", "overlay / overlay rw,lowerdir=/a 0 0", "/ []",
                 K::Fixed},
        LineCase{"proc", "proc /proc proc rw 0 0", ""},
        LineCase{"sysfs", "sysfs /sys sysfs rw 0 0", ""},
        LineCase{"devtmpfs", "udev /dev devtmpfs rw 0 0", ""},
        LineCase{"devpts", "devpts /dev/pts devpts rw 0 0", ""},
        LineCase{"tmpfs under dev", "tmpfs /dev/shm tmpfs rw 0 0", ""},
        LineCase{"tmpfs under sys", "tmpfs /sys/fs/cgroup tmpfs rw 0 0", ""},
        LineCase{"cgroup", "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0", ""},
        LineCase{"overlay layer", "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0", ""},
        LineCase{"snap image", "/dev/loop3 /snap/core/1 squashfs ro 0 0", ""},
        LineCase{"autofs", "systemd-1 /mnt/auto autofs rw 0 0", ""},
        LineCase{"desktop fuse", "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0", ""},
        LineCase{"bind-mounted file", "/dev/sda1 /etc/hosts ext4 rw 0 0", ""},
        LineCase{"too few fields", "/dev/sda1 /data", ""}),
    CaseName());

// --- A whole table ---

const char* const kSampleTable = "sysfs /sys sysfs rw,nosuid 0 0\n"
                                 "proc /proc proc rw 0 0\n"
                                 "tmpfs /run tmpfs rw,mode=755 0 0\n"
                                 "/dev/sda1 / ext4 rw 0 0\n"
                                 "/dev/sdb1 /media/anna/My\\040Stick vfat rw 0 0\n"
                                 "files:/export /net/files nfs rw 0 0\n"
                                 "/dev/sda2 /home ext4 rw 0 0\n"
                                 "\n"
                                 "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                 "tmpfs /tmp tmpfs rw 0 0\n"
                                 "/dev/sda2 /tmp ext4 rw 0 0\n"
                                 "/dev/sda1 /net/files/local ext4 rw 0 0\n";

// Eleven mount lines become eight drives: /sys and /proc are dropped, and the two lines for /tmp
// merge into one. The root is fourth in the table and must still come out first.
TEST(MountTable, RootFirstThenByMountPoint) {
    const FakeDevices devices;
    EXPECT_EQ(Texts(rtl::drivesFromMountTable(kSampleTable, devices)),
              (std::vector<std::string>{"/ [system]", "/home [My Data]", "/media/anna/My Stick",
                                        "/media/cdrom [DISC_1]", "/net/files files:/export",
                                        "/net/files/local [system]", "/run []",
                                        // mounted over: the later line counts
                                        "/tmp [My Data]"}));
}

// A question about a path on a network mount can block for as long as its server does not answer.
TEST(MountTable, NeverAsksAboutNetworkMounts) {
    const FakeDevices devices;
    // The drives themselves are of no interest here, only the questions that building them put
    // into the log.
    rtl::drivesFromMountTable(kSampleTable, devices);
    for (const std::string& path : devices.asked) {
        // This also matches /net/files/local. That mount is a local disk, but reaching its path
        // leads through the network mount, so the path must not be asked about either. Its label
        // can still be read, because that question names /dev/sda1.
        EXPECT_EQ(path.find("/net/files"), std::string::npos) << path;
        EXPECT_EQ(path.find("files:"), std::string::npos) << path;
    }
}

TEST(MountTable, ParsesEscapedFields) {
    // The line "broken" has a single field and yields no entry, without stopping the parse or
    // raising an error.
    const std::vector<rtl::MountEntry> entries =
        rtl::parseMountTable("/dev/sdb1 /media/a\\040b vfat rw 0 0\nbroken\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].source, "/dev/sdb1");
    EXPECT_EQ(entries[0].mountPoint, "/media/a b");
    EXPECT_EQ(entries[0].fsType, "vfat");
}

TEST(MountTable, SplitsFieldsOnAnyWhiteSpaceAndReadsALastLineWithoutNewline) {
    // Tabs, runs of spaces, a blank line, a line of two fields, and a last
    // line the table does not end.
    const std::vector<rtl::MountEntry> entries = rtl::parseMountTable(
        "  /dev/sda1\t/  ext4 rw 0 0\n\n\ntwo fields\n/dev/sdc1 /mnt/c\t\tvfat");
    // Three fields are enough for an entry, as the last line shows: it has no options and no
    // trailing numbers. "two fields" lacks a type and is skipped.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].source, "/dev/sda1");
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[1].source, "/dev/sdc1");
    EXPECT_EQ(entries[1].mountPoint, "/mnt/c");
    EXPECT_EQ(entries[1].fsType, "vfat");
}

TEST(MountTable, RootIsOfferedWhenNoLineMountsIt) {
    // A chroot's table lists only what was mounted inside it.
    const FakeDevices devices;
    // The proc line is dropped and leaves only /tmp, so withRoot has to supply the root itself, in
    // front, as a fixed drive without a label.
    const std::vector<rtl::DriveInfo> drives = rtl::withRoot(
        rtl::drivesFromMountTable("proc /proc proc rw 0 0\ntmpfs /tmp tmpfs rw 0 0\n", devices));
    EXPECT_EQ(Texts(drives), (std::vector<std::string>{"/ []", "/tmp []"}));
    EXPECT_EQ(drives.front().kind, rtl::DriveKind::Fixed);
    // A table that mounts the root keeps its own line for it.
    EXPECT_EQ(Texts(rtl::withRoot(rtl::drivesFromMountTable(kSampleTable, devices))).front(),
              "/ [system]");
}

TEST(ReadDrives, OffersTheRootFirst) {
    // Reads the table of the machine running the test, so only what holds on any system is
    // checked, not particular drives.
    const std::vector<rtl::DriveInfo> drives = rtl::readDrives();
    // front() on an empty vector is undefined, so the test must stop here if nothing was read.
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().mountPoint, "/");
    for (const rtl::DriveInfo& drive : drives) {
        // rfind with position 0 looks only at the start of the string and returns 0 exactly when
        // the mount point begins with the prefix.
        EXPECT_NE(drive.mountPoint.rfind("/proc", 0), 0u) << drive.mountPoint;
        EXPECT_NE(drive.mountPoint.rfind("/sys", 0), 0u) << drive.mountPoint;
    }
}

// --- The mount point holding a path ---

struct HoldingCase : NamedCase {
    std::string path;
    // In no particular order: the root comes first, last or in the middle, so the result must not
    // depend on position.
    std::vector<std::string> mountPoints;
    // Empty when no mount point holds the path, as for /data with only /home mounted.
    std::string expected;
};

class HoldingMountPoint : public testing::TestWithParam<HoldingCase> {};

// For /a/b/c the mount points /, /a and /a/b all fit, and /a/b wins as the longest. A match has to
// end at a component boundary: /homework begins with the characters of /home but lies outside it,
// so the root holds it. A mount point below the path, such as /home/anna/src/x for /home/anna/src,
// does not count.
TEST_P(HoldingMountPoint, TakesLongestWholeComponentPrefix) {
    EXPECT_EQ(chooser::holdingMountPoint(GetParam().path, GetParam().mountPoints),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HoldingMountPoint,
    testing::Values(
        HoldingCase{"root", "/", {"/", "/home"}, "/"},
        HoldingCase{"deep", "/home/anna/src", {"/", "/home", "/home/anna/src/x"}, "/home"},
        HoldingCase{"mount point itself", "/home", {"/home", "/"}, "/home"},
        HoldingCase{"nested mounts in any order", "/a/b/c", {"/a/b", "/", "/a"}, "/a/b"},
        HoldingCase{"prefix that is not a component", "/homework", {"/", "/home"}, "/"},
        HoldingCase{"blank in mount point",
                    "/media/My Stick/x",
                    {"/", "/media/My Stick"},
                    "/media/My Stick"},
        HoldingCase{"none", "/data", {"/home"}, ""}),
    CaseName());

} // namespace
