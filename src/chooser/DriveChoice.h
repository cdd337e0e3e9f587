// The drive chooser's choice and the rules that tie it to the directory list.
//
// The chooser lists the drives present at start-up and starts on the one that
// holds the current directory. A pick of another drive takes the new drive
// first and then has the linked list switch to it, so that a list that cannot
// enter the drive leaves the chooser showing it; only once the list has
// followed is the change event raised: twice for a pick of another drive (at
// the end of the chooser's own change and for the selection itself), once
// for the chosen drive picked again, never after a failed switch. The event
// is raised once more when the chooser is first shown. When the list opens a
// directory on another drive the chooser follows it without an event.
#pragma once

#include "chooser/DirectoryNavigation.h"
#include "chooser/DriveItems.h"

#include <vector>

namespace chooser {

class DriveChoice final : private DirectoryNavigation::Follower {
public:
    // What the front end that shows the drives is told.
    class Display {
    public:
        virtual ~Display() = default;
        // The item at index is the chosen one now; -1 for none.
        virtual void showChosen(int index) = 0;
        // The chooser's change event.
        virtual void raiseChange() = 0;
    };

    // No drive is chosen until chooseCurrentDrive() or link().
    DriveChoice(Display& display, std::vector<DriveItem> items,
                const PathRules& rules = kNativeRules);
    DriveChoice(const DriveChoice&) = delete;
    DriveChoice& operator=(const DriveChoice&) = delete;
    ~DriveChoice() override;

    const std::vector<DriveItem>& items() const { return m_items; }
    // The index of the chosen item; -1 when the current directory lies on
    // none of the drives.
    int chosen() const { return m_chosen; }
    // The chosen item; nullptr for none.
    const DriveItem* chosenItem() const;

    // Chooses the drive that holds the current directory.
    void chooseCurrentDrive();
    // Links the directory list this chooser drives (nullptr for none): the
    // list tells its drive by the chooser's roots, and the chooser shows the
    // drive that holds the list's directory, now and after every opening.
    void link(DirectoryNavigation* list);
    DirectoryNavigation* linked() const { return m_list; }

    // The user picked the item at index. Raises what the list raises when it
    // cannot enter the drive; the chooser shows the drive then all the same.
    void pick(int index);
    // The chooser has been shown: raises the change event the first time.
    // The list is on the chosen drive already, so a handler that follows the
    // chooser finds nothing to do.
    void shown();

private:
    void choose(int index);
    // Chooses the drive that holds the linked list's directory.
    void follow();
    // The linked list's Follower: it opened a directory, or follows
    // another chooser now or is going away.
    void directoryOpened() override { follow(); }
    void unlinked() override { m_list = nullptr; }

    Display& m_display;
    std::vector<DriveItem> m_items;
    PathRules m_rules;
    DirectoryNavigation* m_list = nullptr;
    int m_chosen = -1;
    bool m_shown = false;
};

} // namespace chooser
