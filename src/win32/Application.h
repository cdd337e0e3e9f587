// The application object's part of the Win32 front end: the title every box
// is captioned with, the request to end the program, the message loop, the
// system sound and which window of the program is active.
//
// The program body calls Initialize, sets the title and runs the message
// loop. The loop and ProcessMessages give every message to the key routing
// (KeyRouting.h) before they dispatch it; the modal windows run loops of
// their own through HandleMessage between beginModal and endModal
// (Modality.h). Terminate is how the main window's close asks the program to
// end: the loops stop, and from then on every modal box returns at once, so
// a batch still running inside a click runs to its end and the program ends
// when that click returns.
#pragma once

#include <functional>
#include <string>
#include <windows.h>

namespace zarkel {

// Keeps the current directory out of the search for libraries
// (SystemLibrary.h) and registers the window classes. Call once, first.
void Initialize(HINSTANCE instance);
// Registers the common controls' progress bar class, loading their library
// the first time; a window that has a progress bar calls it before making it.
void registerProgressClass();
HINSTANCE instance();

// The application title; empty until set.
void SetTitle(const std::string& title);
std::string Title();

// Asks the application to end: marks it terminated and stops the running
// message loop and every nested one. Does not wait and closes no window.
void Terminate();
// True once Terminate has been called or the loop has taken WM_QUIT.
bool Terminated();

// Dispatches every message waiting for this thread, then returns at once.
void ProcessMessages();

// Waits for one message and dispatches it; false once the program is to end.
bool HandleMessage();

// The message loop: runs until the program is asked to end. The first time
// it finds no message waiting (the main window has been shown and painted)
// it finishes the start-up.
void Run();

// The program body's start-up: from BeginStartUp on, work that nothing on
// the screen needs yet (the windows not shown at start) is given to
// afterStartUp instead of being done at once, so that the main window comes
// up without waiting for it. Without BeginStartUp (a test that makes the
// windows itself) afterStartUp does its work at once.
void BeginStartUp();
void afterStartUp(std::function<void()> work);
// Does the work afterStartUp was given, if it has not been done yet; what
// needs that work calls it first. When the work raises, the standard error
// box shows it and the program is asked to end, as at a failed start-up;
// false then, and from then on.
bool finishStartUp();

// The system's default sound (MessageBeep with type 0); does not wait.
void Beep();

// True while one of the program's windows is the active window.
bool applicationActive();

// True when window is a top-level (not child) window that belongs to the
// calling thread, shown or hidden: the program's windows and boxes among
// them. False for a control, for another program's window and for nullptr.
bool isProgramWindow(HWND window);

} // namespace zarkel
