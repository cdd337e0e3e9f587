#include "chooser/DriveItems.h"

#include <algorithm>

namespace chooser {

namespace {

// The ASCII letters lower-cased; the two bytes of a double-byte character
// stay as they are (the second may be a letter's byte: ア is 83 41 in code
// page 932).
std::string lower(std::string text, const PathRules& rules) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = rtl::nextCharPos(text, i, rules.leadByte);
        char& c = text[i];
        if (next == i + 1 && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        i = next;
    }
    return text;
}

bool hasRemoteName(const rtl::DriveInfo& drive) {
    return !drive.source.empty() && drive.source != "none";
}

std::string letterDriveText(const rtl::DriveInfo& drive, const PathRules& rules) {
    std::string text = lower(std::string(1, drive.letter), rules) + ":";
    switch (drive.kind) {
    case rtl::DriveKind::Removable:
        return text;
    case rtl::DriveKind::Network:
        if (hasRemoteName(drive))
            return text + " " + lower(drive.source, rules);
        break;
    case rtl::DriveKind::Fixed:
    case rtl::DriveKind::CdRom:
    case rtl::DriveKind::Ram:
        break;
    }
    return text + " [" + lower(drive.label, rules) + "]";
}

std::string mountPointText(const rtl::DriveInfo& drive) {
    switch (drive.kind) {
    case rtl::DriveKind::Removable:
        return drive.mountPoint;
    case rtl::DriveKind::Network:
        if (hasRemoteName(drive))
            return drive.mountPoint + " " + drive.source;
        break;
    case rtl::DriveKind::Fixed:
    case rtl::DriveKind::CdRom:
    case rtl::DriveKind::Ram:
        break;
    }
    return drive.mountPoint + " [" + drive.label + "]";
}

char upperLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The index of the longest root that holds path; -1 when none does.
template <typename RootAt>
int longestHolder(const std::string& path, std::size_t count, RootAt rootAt,
                  const PathRules& rules) {
    int best = -1;
    std::size_t bestSize = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& root = rootAt(i);
        if (isOnPath(path, root, rules) && (best < 0 || root.size() > bestSize)) {
            best = static_cast<int>(i);
            bestSize = root.size();
        }
    }
    return best;
}

} // namespace

DriveGlyph glyphOf(rtl::DriveKind kind) {
    switch (kind) {
    case rtl::DriveKind::Removable:
        return DriveGlyph::Removable;
    case rtl::DriveKind::Fixed:
        break;
    case rtl::DriveKind::Network:
        return DriveGlyph::Network;
    case rtl::DriveKind::CdRom:
        return DriveGlyph::CdRom;
    case rtl::DriveKind::Ram:
        return DriveGlyph::Ram;
    }
    return DriveGlyph::Fixed;
}

std::string driveText(const rtl::DriveInfo& drive, const PathRules& rules) {
    return drive.letter != '\0' ? letterDriveText(drive, rules) : mountPointText(drive);
}

std::vector<DriveItem> driveItems(const std::vector<rtl::DriveInfo>& drives,
                                  const PathRules& rules) {
    std::vector<DriveItem> items;
    items.reserve(drives.size());
    for (const rtl::DriveInfo& drive : drives) {
        DriveItem item;
        item.kind = drive.kind;
        item.glyph = glyphOf(drive.kind);
        item.text = chooser::driveText(drive, rules);
        item.letter = upperLetter(drive.letter);
        if (item.letter != '\0') {
            item.target = std::string(1, item.letter) + ":";
            item.root = item.target + "\\";
        } else {
            item.root = drive.mountPoint;
            item.target = drive.mountPoint;
        }
        items.push_back(std::move(item));
    }
    // Drives with letters by letter; mount points keep their order.
    std::stable_sort(items.begin(), items.end(),
                     [](const DriveItem& a, const DriveItem& b) { return a.letter < b.letter; });
    return items;
}

const std::vector<rtl::DriveInfo>& startupDrives() {
    static const std::vector<rtl::DriveInfo> drives = rtl::readDrives();
    return drives;
}

const std::vector<DriveItem>& startupDriveItems() {
    static const std::vector<DriveItem> items = driveItems(startupDrives());
    return items;
}

std::vector<std::string> driveRoots(const std::vector<DriveItem>& items) {
    std::vector<std::string> roots;
    roots.reserve(items.size());
    for (const DriveItem& item : items)
        roots.push_back(item.root);
    return roots;
}

std::string holdingMountPoint(const std::string& path, const std::vector<std::string>& roots,
                              const PathRules& rules) {
    const int index = longestHolder(
        path, roots.size(), [&](std::size_t i) -> const std::string& { return roots[i]; }, rules);
    return index < 0 ? std::string() : roots[static_cast<std::size_t>(index)];
}

int holdingDrive(const std::string& path, const std::vector<DriveItem>& items,
                 const PathRules& rules) {
    return longestHolder(
        path, items.size(), [&](std::size_t i) -> const std::string& { return items[i].root; },
        rules);
}

} // namespace chooser
