// The new-directory dialog: the user types the name of one new directory
// for "NEW...". It has no code of its own: its buttons close it with a modal
// result and the command reads its field. It lives as long as the program,
// so the field keeps its text, and the focus, caret and selection stay as
// they were, between uses.
#pragma once

#include "win32/LayoutWindow.h"

#include <string>

class TOKRightDlg : public zarkel::LayoutWindow {
public:
    // Created hidden. owner is the main window.
    explicit TOKRightDlg(HWND owner = nullptr);

    HWND OKBtn = nullptr;
    HWND CancelBtn = nullptr;
    HWND Edit1 = nullptr;

    // Shows the dialog modally and returns its modal result once it closes:
    // 1 for "OK" or Enter on the field or on "OK"; 2 for "Cancel", Enter on
    // "Cancel", Esc, a close request, or the application ending. The window
    // that was active before is activated again afterwards. The first time
    // the focus is on "OK", later on the control that had it.
    int ShowModal();

    // Edit1.Text.
    std::string edit1Text() const;

protected:
    LRESULT handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_closeRequested = false;
};

// The new-directory dialog, created by the program body.
extern TOKRightDlg* OKRightDlg;
