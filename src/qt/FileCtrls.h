// The drive chooser and the directory list of the main window.
//
// The directory open in the list is at all times the process's current
// directory: the list starts there, and every change of the open directory
// goes through rtl::ChDir and reads Directory() back from the current
// directory. The chooser lists the drives (mounted file systems) present at
// start-up; picking one makes the linked list open its mount point, and only
// then is Change raised. Those rules, the lines and the items are the
// chooser layer's (DirectoryNavigation, DriveChoice); these widgets draw
// them and hand clicks and keys on.
#pragma once

#include "chooser/DirectoryListCalls.h"
#include "chooser/DirectoryNavigation.h"
#include "chooser/DriveChoice.h"
#include "rtl/Drives.h"

#include <QComboBox>
#include <QListView>
#include <memory>
#include <string>
#include <vector>

class DirectoryLinesModel;
class DirectoryLineDelegate;

// One line per directory: the root, each directory on the path, the open
// directory (highlighted), then the open directory's subdirectories, sorted
// without regard to case in the user's locale order. Single click
// highlights a line; double-click or Enter opens it.
class TDirectoryListBox : public QListView,
                          private chooser::DirectoryNavigation::Display,
                          public chooser::DirectoryListCalls {
    Q_OBJECT

public:
    // What a line stands for; each kind has its own glyph.
    using LineKind = chooser::LineKind;
    // Model roles beside the display text: the LineKind (as int), the
    // indent level (0 for the root) and the full path (QByteArray, the
    // name's bytes as the file system has them).
    enum LineRole { LineKindRole = Qt::UserRole + 1, LineLevelRole, LinePathRole };

    explicit TDirectoryListBox(QWidget* parent = nullptr);
    ~TDirectoryListBox() override;

    // The height of each line, in pixels before scaling.
    void SetItemHeight(int height);

signals:
    // Raised after another directory has been opened.
    void DirectoryChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    std::unique_ptr<chooser::NameOrder> lineOrder() const override;
    void linesChanging() override;
    void linesChanged() override;
    void directoryOpened() override;
    // Shows the root and the path lines when the open line can be seen with
    // them, otherwise scrolls just enough to show the open line. Waits for
    // the list to be shown with its size.
    void showPathAndOpenLine();
    void openRow(int row);
    void applyMetrics();

    DirectoryLinesModel* m_lines;
    DirectoryLineDelegate* m_delegate;
    int m_itemHeight = 16;
    bool m_scrollPending = true;
    // While updateGeometries runs: the scroll bars are being set.
    bool m_settingGeometries = false;
};

class TDriveComboBox : public QComboBox, private chooser::DriveChoice::Display {
    Q_OBJECT

public:
    // Lists the drives present at start-up (rtl::readDrives, read once per
    // program), as chooser::driveItems makes their items.
    explicit TDriveComboBox(QWidget* parent = nullptr);
    // Lists the given drives instead.
    explicit TDriveComboBox(std::vector<rtl::DriveInfo> drives, QWidget* parent = nullptr);

    // The directory list this chooser drives (DirList in the layout). The
    // chooser then shows the drive holding the list's directory, also after
    // the list has opened a directory on another drive.
    void SetDirList(TDirectoryListBox* list);

    // The chosen drive's root (its mount point on Linux); empty when the
    // current directory lies on none of the listed drives.
    std::string Drive() const;
    // The chosen drive's item; nullptr for none.
    const chooser::DriveItem* driveItem() const;

    // Drops the list down as wide as its widest item.
    void showPopup() override;

signals:
    // OnChange: raised after the linked list has followed a pick (twice for
    // a pick of another drive, once for the chosen one picked again), and
    // once when the chooser is first shown.
    void Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChosen(int index) override;
    void raiseChange() override;
    void pick(int index);

    chooser::DriveChoice m_choice;
};
