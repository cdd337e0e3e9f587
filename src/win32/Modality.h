// The modal state of the Win32 front end: which of the program's windows are
// disabled while a modal window or box is up, and their return afterwards.
//
// The Qt front end gets this from Qt's application-modal windows; here every
// modal window (the new-directory dialog, the message and error boxes) opens
// with beginModal and closes with endModal around its own message loop.
// endModal comes before the modal window is hidden or destroyed, so that the
// system gives the activation back to one of the program's windows and not
// to another program; once the modal window has gone, reactivate gives the
// activation to the window that was active when it opened.
#pragma once

#include <functional>
#include <windows.h>

namespace zarkel {

// While a modal window is open every other window of the program is
// disabled. beginModal disables the visible, enabled top-level windows of
// the program other than modalWindow (which may be nullptr for a box not yet
// made) and returns what it disabled; endModal enables them again, the last
// disabled first, skipping those destroyed meanwhile, and frees the state.
// Modal windows nest: each endModal undoes its own beginModal.
struct ModalState;
ModalState* beginModal(HWND modalWindow);
void endModal(ModalState* state);

// The window to activate again once a modal window opened now has gone: the
// active window when it is one of the program's own, else nullptr.
HWND windowToReactivate();
// Activates previous (from windowToReactivate) again after a modal window
// has gone, unless it is nullptr, hidden by now, or the program is ending.
void reactivate(HWND previous);

// True while at least one modal window is open.
bool modalOpen();

// The listener hears every change of modalOpen(), on the way in and out (the
// progress window leaves the top while a box is open). One listener; nullptr
// removes it.
void setModalListener(std::function<void()> listener);

} // namespace zarkel
