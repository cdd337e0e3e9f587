// The drive chooser and the directory list of the main window.
//
// The directory open in the list is at all times the process's current
// directory: the list starts there, and every change of the open directory
// goes through rtl::ChDir and reads Directory() back from the current
// directory.
#pragma once

#include <QComboBox>
#include <QListWidget>

#include <string>

class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The open directory: absolute, no trailing separator except at a root.
    std::string Directory() const;
    // Opens dir: changes the current directory to it, reads Directory back
    // and rebuilds the list. Raises rtl::EInOutError when it cannot be
    // entered; nothing changes then.
    void SetDirectory(const std::string& dir);

    // The drive (the mount point on Linux) that holds Directory().
    std::string Drive() const;
    // Switches the list to another drive; raises rtl::EInOutError.
    void SetDrive(const std::string& drive);

    // Rebuilds the list for the same open directory; never raises.
    void Update();

    // The height of each line, in pixels before scaling.
    void SetItemHeight(int height);
};

class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The directory list this chooser drives (DirList in the layout).
    void SetDirList(TDirectoryListBox* list);

    // The chosen drive (mount point on Linux).
    std::string Drive() const;

signals:
    // OnChange: raised after the linked list has followed a pick.
    void Change();
};
