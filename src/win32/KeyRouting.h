// The key routing of the Win32 front end: Tab, Shift+Tab, Enter, Esc and
// Alt+F4 work in every window of the program as they do in a dialog.
//
// The Qt front end gets this from Qt's dialogs and focus chain; here the
// message loop (Application.h) hands every keyboard message to routeKey
// before it translates and dispatches it. routeKey gives the message to
// IsDialogMessage for the top-level window it belongs to, when that window
// has added itself with addKeyboardWindow: Tab and Shift+Tab move the focus
// along the controls with WS_TABSTOP; Enter presses the focused button, or
// else the default one, which the form names when asked (DM_GETDEFID); Esc
// sends the window IDCANCEL. A form turns IDOK and IDCANCEL into a click of
// its default or cancel button (Form::pressKeyButton) and moves the default
// look to the focused button (Form::trackDefaultButton).
#pragma once

#include <functional>
#include <windows.h>

namespace zarkel {

// A top-level window whose keyboard works like a dialog's (Tab between its
// controls, Enter and Esc). Every window of the program adds itself, and
// removes itself before it goes.
void addKeyboardWindow(HWND window);
void removeKeyboardWindow(HWND window);

// Called for every key press (WM_KEYDOWN, WM_SYSKEYDOWN) before it is routed,
// whichever window it is for (the link's hint goes away on a key). One
// listener; nullptr removes it.
void setKeyListener(std::function<void()> listener);

// Routes a message taken from the queue: true when it was a keyboard message
// of a keyboard window and has been handled here (the caller then neither
// translates nor dispatches it); false for every other message, which the
// caller translates and dispatches as usual.
bool routeKey(MSG& msg);

} // namespace zarkel
