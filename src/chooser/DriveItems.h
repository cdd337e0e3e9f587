// The items of the drive chooser, made from the drives rtl::readDrives finds.
//
// Where drives have letters (rtl::DriveInfo::letter set) an item shows the
// letter in lower case and a colon; fixed, CD-ROM and RAM drives add a blank
// and the volume label lower-cased in square brackets ("c: [system]", "d: []"),
// network drives a blank and the remote name lower-cased ("n: \\server\share"),
// or the label form when the remote name is unknown. The items come in letter
// order. Elsewhere a drive is a mount point: the item shows the mount point,
// with the label in square brackets for fixed, CD-ROM and RAM drives ("/ [system]",
// "/tmp []") and the remote name for network drives, case kept, in the order
// the drives were given.
#pragma once

#include "chooser/PathRules.h"
#include "rtl/Drives.h"

#include <string>
#include <vector>

namespace chooser {

// The small picture beside an item: one per kind of drive.
enum class DriveGlyph { Removable, Fixed, Network, CdRom, Ram };

struct DriveItem {
    rtl::DriveKind kind = rtl::DriveKind::Fixed;
    DriveGlyph glyph = DriveGlyph::Fixed;
    // What the item shows.
    std::string text;
    // The directory every path on the drive starts with: the mount point, or
    // the drive root ("C:\").
    std::string root;
    // What picking the item changes the current directory to: the mount
    // point, or the bare letter and colon ("C:"), so that the system chooses
    // the drive's directory.
    std::string target;
    // The drive letter in upper case; '\0' for a mount point.
    char letter = '\0';
};

// The glyph that goes with a kind of drive.
DriveGlyph glyphOf(rtl::DriveKind kind);

// The text of one drive's item. Labels and remote names are read in the
// rules' code page: lower-casing leaves double-byte characters whole.
std::string driveText(const rtl::DriveInfo& drive, const PathRules& rules = kNativeRules);

// The chooser's items for drives: every drive in the order the chooser lists
// them (drives with letters by letter).
std::vector<DriveItem> driveItems(const std::vector<rtl::DriveInfo>& drives,
                                  const PathRules& rules = kNativeRules);

// The drives present at start-up, read once per program (rtl::readDrives):
// the chooser lists these and never reads the drives again.
const std::vector<rtl::DriveInfo>& startupDrives();
// The chooser's items for them.
const std::vector<DriveItem>& startupDriveItems();

// The roots of the items, in their order.
std::vector<std::string> driveRoots(const std::vector<DriveItem>& items);

// The root among roots that holds path (the longest one that is path itself
// or a leading run of its components); empty when none does.
std::string holdingMountPoint(const std::string& path, const std::vector<std::string>& roots,
                              const PathRules& rules = kNativeRules);

// The index of the item whose drive holds path; -1 when none does.
int holdingDrive(const std::string& path, const std::vector<DriveItem>& items,
                 const PathRules& rules = kNativeRules);

} // namespace chooser
