// The open directory of the directory list and the rules for changing it.
//
// The open directory is at all times the process's current directory: it
// starts there, and every change goes through rtl::ChDir and reads the
// directory back with rtl::GetCurrentDir, so that it always has the form the
// system gives it (no trailing separator except at a root). The list's
// lines are rebuilt after every change and on Update; a front end draws them
// and hands clicks and keys on, and is told through its Display when the
// lines change and when another directory has been opened.
#pragma once

#include "chooser/DirectoryLines.h"
#include "chooser/NameOrder.h"
#include "chooser/PathRules.h"

#include <memory>
#include <string>
#include <vector>

namespace chooser {

class DirectoryNavigation {
public:
    // What the front end that shows the lines is asked and told.
    class Display {
    public:
        virtual ~Display() = default;
        // The order of the subdirectory lines, made for each rebuild so that
        // it is the user's locale order of that moment.
        virtual std::unique_ptr<NameOrder> lineOrder() const = 0;
        // The old lines are about to go.
        virtual void linesChanging() {}
        // The lines have been built anew, for the same or another directory.
        virtual void linesChanged() = 0;
        // Another directory has been opened: its lines are built and a linked
        // drive chooser has followed.
        virtual void directoryOpened() {}
    };

    // What a drive chooser that follows the open directory is told.
    class Follower {
    public:
        virtual ~Follower() = default;
        // Another directory has been opened and its lines built; the display
        // is told after the follower.
        virtual void directoryOpened() = 0;
        // The navigation follows another one now, or none, or is going away.
        virtual void unlinked() = 0;
    };

    // Starts at the current directory, with no lines until the first
    // update(). roots: the drives' roots, to tell which one holds the open
    // directory.
    DirectoryNavigation(Display& display, std::vector<std::string> roots,
                        const PathRules& rules = kNativeRules);
    DirectoryNavigation(const DirectoryNavigation&) = delete;
    DirectoryNavigation& operator=(const DirectoryNavigation&) = delete;
    ~DirectoryNavigation();

    // The open directory: absolute, no trailing separator except at a root.
    const std::string& directory() const { return m_directory; }
    const DirectoryLines& lines() const { return m_lines; }

    // The root among the roots that holds the open directory; empty for none.
    std::string drive() const;
    // The roots drive() chooses from; a linked chooser gives its own.
    void setRoots(std::vector<std::string> roots);

    // Opens dir: changes the current directory to it, reads the open
    // directory back and rebuilds the lines. Raises rtl::EInOutError when it
    // cannot be entered; nothing changes then. Opening the open directory
    // does nothing.
    void open(const std::string& dir);
    // Opens the directory of the line at row. The open line, and a row with
    // no line, open nothing. Raises as open does.
    void openLine(int row);
    // Switches to the drive whose root is root unless the open directory lies
    // on it already: opens target, the directory the system is to choose the
    // drive's current directory from ("C:", or the mount point itself).
    // Raises as open does.
    void enterDrive(const std::string& root, const std::string& target);

    // Rebuilds the lines for the same open directory; never raises. An open
    // directory that has vanished keeps its path lines and nothing below.
    void update();

    // The one follower told of every opening (nullptr for none); the one it
    // replaces is told it is unlinked.
    void setFollower(Follower* follower);

private:
    Display& m_display;
    PathRules m_rules;
    std::vector<std::string> m_roots;
    std::string m_directory;
    DirectoryLines m_lines;
    // The chooser that follows the open directory onto other drives.
    Follower* m_follower = nullptr;
};

} // namespace chooser
