// The drive chooser and the directory list of a form, over an owner-drawn
// "ComboBox" and an owner-drawn "ListBox" the form created.
//
// The directory open in the list is at all times the process's current
// directory: the list starts there, and every change of the open directory
// goes through rtl::ChDir and reads Directory() back from the current
// directory. The chooser lists the drives present at start-up; picking one
// makes the linked list switch to it first, and only then is the change
// event raised. Those rules, the items and lines, their texts and order are
// the chooser layer's (DirectoryNavigation, DriveChoice); these classes draw
// them and turn clicks and keys into openings.
#pragma once

#include "chooser/DirectoryListCalls.h"
#include "chooser/DirectoryNavigation.h"
#include "chooser/DriveChoice.h"
#include "chooser/NameOrder.h"
#include "forms/WindowPlan.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace zarkel {

// The user's locale order without regard to case (CompareStringA).
class LocaleOrder final : public chooser::NameOrder {
public:
    int compare(std::string_view a, std::string_view b) const override;
};

class TDirectoryListBox : private chooser::DirectoryNavigation::Display,
                          public chooser::DirectoryListCalls {
public:
    // list: the owner-drawn list box; textHeight scales the indentation and
    // the glyphs. Starts at the current directory.
    TDirectoryListBox(HWND list, int textHeight);
    TDirectoryListBox(const TDirectoryListBox&) = delete;
    TDirectoryListBox& operator=(const TDirectoryListBox&) = delete;
    ~TDirectoryListBox() override;

    HWND Handle() const { return m_list; }

    // Opens the line at row (double-click, Enter); what it raises is shown
    // in the standard error box and changes nothing.
    void openRow(int row);

    // The lines as shown.
    const chooser::DirectoryLines& lines() const { return m_navigation.lines(); }

    // The form passes on what the list box sends it.
    void onCommand(int code);
    bool drawItem(const DRAWITEMSTRUCT& item) const;
    // The form passes on every message to the list box before its class
    // gets it (LayoutWindow::controlMessage); true when handled, with the result.
    bool listMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Raised after another directory has been opened.
    std::function<void()> DirectoryChanged;

private:
    std::unique_ptr<chooser::NameOrder> lineOrder() const override;
    void linesChanged() override;
    void directoryOpened() override;

    HWND m_list;
    int m_textHeight;
};

class TDriveComboBox : private chooser::DriveChoice::Display {
public:
    // combo: the owner-drawn combo box; items: the drives to list.
    TDriveComboBox(HWND combo, int textHeight, std::vector<chooser::DriveItem> items);
    TDriveComboBox(const TDriveComboBox&) = delete;
    TDriveComboBox& operator=(const TDriveComboBox&) = delete;

    HWND Handle() const { return m_combo; }

    // The directory list this chooser drives (DirList in the layout). The
    // chooser then shows the drive holding the list's directory, also after
    // the list has opened a directory elsewhere.
    void SetDirList(TDirectoryListBox* list);

    // The chosen drive's root ("C:\"); empty when the current directory lies
    // on none of the listed drives.
    std::string Drive() const;
    // The chosen drive's item; nullptr for none.
    const chooser::DriveItem* driveItem() const;

    // OnChange: raised after the linked list has followed a pick (twice for
    // a pick of another drive, once for the chosen one picked again), and
    // once when the window is first shown.
    std::function<void()> Change;
    // The window has been shown for the first time.
    void firstShown();

    // The form passes on what the combo box sends it.
    void onCommand(int code);
    bool drawItem(const DRAWITEMSTRUCT& item) const;

private:
    void showChosen(int index) override;
    void raiseChange() override;
    void pick(int index);

    HWND m_combo;
    int m_textHeight;
    chooser::DriveChoice m_choice;
    bool m_dropped = false;
};

// The drives present at start-up, as the chooser lists them (read once).
using chooser::startupDriveItems;

// The file controls of one form, made by the form's builder as it binds the
// other controls' events: an object for each directory list and drive
// chooser window of the table, each chooser linked to the list its DirList
// names and its change event bound to the handler the table names. The form
// passes on what their windows send it.
class FileControls {
public:
    // windows and handlers by plan index, as the builder has them.
    void build(const forms::WindowPlan& plan, const std::vector<HWND>& windows, int textHeight,
               const std::map<int, std::function<void(const forms::Control*)>>& handlers);

    // The list or chooser of that name; nullptr for none.
    TDirectoryListBox* list(const char* name) const;
    TDriveComboBox* chooser(const char* name) const;

    // What one of their windows sends the form; false when control is none
    // of theirs.
    bool onCommand(HWND control, int code);
    bool drawItem(const DRAWITEMSTRUCT& item) const;
    bool controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The form has been shown for the first time.
    void firstShown();
    // The open line of the list whose window is list; -1 for none.
    int openLine(HWND list) const;

private:
    template <typename Control> struct Named {
        const char* name;
        std::unique_ptr<Control> control;
    };

    std::vector<Named<TDirectoryListBox>> m_lists;
    std::vector<Named<TDriveComboBox>> m_choosers;
};

} // namespace zarkel
