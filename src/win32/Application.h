// The application object's part of the Win32 front end: the title every box
// is captioned with, the request to end the program, message dispatch and
// the state the windows share (which modal box is open, whether the program
// is the active application).
//
// The message loop and ProcessMessages hand every keyboard message to the
// window it belongs to through IsDialogMessage first, so Tab, Shift+Tab,
// Enter and Esc work in every window as they do in a dialog. Terminate is how
// the main window's close asks the program to end: the loops stop, and from
// then on every modal box returns at once, so a batch still running inside a
// click runs to its end and the program ends when that click returns.
#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace zarkel {

// Registers the window classes and the common controls. Call once, first.
void Initialize(HINSTANCE instance);
HINSTANCE instance();

// The application title; empty until set.
void SetTitle(const std::string& title);
std::string Title();

// Asks the application to end: marks it terminated and stops the running
// message loop and every nested one. Does not wait and closes no window.
void Terminate();
bool Terminated();

// Dispatches every message waiting for this thread, then returns at once.
void ProcessMessages();

// Waits for one message and dispatches it; false once the program is to end.
bool HandleMessage();

// The message loop: runs until the program is asked to end.
void Run();

// The system's default sound (MessageBeep with type 0); does not wait.
void Beep();

// A top-level window whose keyboard works like a dialog's (Tab between its
// controls, Enter and Esc). Every window of the program adds itself.
void addKeyboardWindow(HWND window);
void removeKeyboardWindow(HWND window);

// Called for every key press before it is dispatched (the link's hint goes
// away on a key).
void setKeyListener(std::function<void()> listener);

// Modal windows: while one is open every other window of the program is
// disabled. beginModal disables them and returns what it disabled;
// endModal enables them again. The listener hears every change of
// modalOpen() (the progress window leaves the top while a box is open).
struct ModalState;
ModalState* beginModal(HWND modalWindow);
void endModal(ModalState* state);
bool modalOpen();
void setModalListener(std::function<void()> listener);

// True while one of the program's windows is the active window.
bool applicationActive();

// True when window is a top-level window of the program's own (one of the
// windows its thread made), visible or not.
bool isProgramWindow(HWND window);

} // namespace zarkel
