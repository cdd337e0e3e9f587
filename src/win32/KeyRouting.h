// The key routing of the Win32 front end: Tab, Shift+Tab, Enter, Esc and
// Alt+F4 work in every window of the program as they do in a dialog, and
// Windows' dialog manager does the work.
//
// The Qt front end gets this from Qt's dialogs and focus chain; here the
// message loop (Application.h) hands every keyboard message to routeKey
// before it translates and dispatches it, and routeKey gives it to
// IsDialogMessage for the top-level window it belongs to: Tab and Shift+Tab
// move the focus along the controls with WS_TABSTOP (an edit reached so has
// its whole text selected); Enter presses the focused button, or else the
// default one (DM_GETDEFID); Esc sends the window IDCANCEL.
//
// A form whose controls take the keyboard is a dialog to Windows (its class
// has the dialog's extra bytes and its window procedure ends in DefDlgProc,
// LayoutWindow.cpp): Windows keeps its focus while another window is active and
// gives it back, the first time to the first control in tab order, and keeps
// its default button (DM_SETDEFID). The form's own part (KeyRouting.cpp):
// the focused button is the one Enter presses, however it got the focus
// (LayoutWindow::trackDefaultButton), and IDCANCEL clicks its cancel button
// (LayoutWindow::pressCancelButton). The progress window, whose only control takes
// no keyboard, holds the focus itself and is no dialog.
#pragma once

#include <functional>
#include <windows.h>

namespace zarkel {

// Called for every key press (WM_KEYDOWN, WM_SYSKEYDOWN) before it is routed,
// whichever window it is for (the link's hint goes away on a key). One
// listener; nullptr removes it.
void setKeyListener(std::function<void()> listener);

// Routes a message taken from the queue: true when it was a keyboard message
// of one of the program's windows and has been handled here (the caller
// then neither translates nor dispatches it); false for every other
// message, which the caller translates and dispatches as usual.
bool routeKey(MSG& msg);

} // namespace zarkel
