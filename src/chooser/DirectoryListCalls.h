// What a directory list answers, the same in every front end: its open
// directory, the drive that holds it, and re-reading it, over the
// navigation the list shows (DirectoryNavigation). A front end's directory
// list derives from it and draws the navigation's lines.
#pragma once

#include "chooser/DirectoryNavigation.h"
#include "chooser/DriveItems.h"

#include <string>

namespace chooser {

class DirectoryListCalls {
public:
    DirectoryListCalls(const DirectoryListCalls&) = delete;
    DirectoryListCalls& operator=(const DirectoryListCalls&) = delete;

    // The open directory: absolute, no trailing separator except at a root.
    std::string Directory() const { return m_navigation.directory(); }
    // Opens dir: changes the current directory to it, reads Directory back
    // and rebuilds the list. Raises rtl::EInOutError when it cannot be
    // entered; nothing changes then. Opening the open directory does
    // nothing.
    void SetDirectory(const std::string& dir) { m_navigation.open(dir); }

    // The root of the drive that holds Directory() (its mount point, or
    // "C:\"); empty for none.
    std::string Drive() const { return m_navigation.drive(); }
    // Switches to the drive of item unless the list is on it already: the
    // current directory becomes the item's target (the mount point, or the
    // bare drive, whose directory the system chooses). Raises
    // rtl::EInOutError.
    void SetDrive(const DriveItem& item) { m_navigation.enterDrive(item.root, item.target); }

    // Rebuilds the list for the same open directory; never raises. An open
    // directory that has vanished shows its path lines and nothing below.
    void Update() { m_navigation.update(); }

    // The open directory and its lines, for a linked chooser.
    DirectoryNavigation& navigation() { return m_navigation; }

protected:
    // At the current directory, among the roots of the drives present at
    // start-up, with no lines until the first Update.
    explicit DirectoryListCalls(DirectoryNavigation::Display& display)
        : m_navigation(display, driveRoots(startupDriveItems())) {}
    ~DirectoryListCalls() = default;

    DirectoryNavigation m_navigation;
};

} // namespace chooser
