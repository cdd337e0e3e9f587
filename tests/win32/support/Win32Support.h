// Helpers of the Win32 front end's tests: pumping messages until something
// holds, acting inside a modal box's own loop, reading controls back.
#pragma once

#include "win32/Application.h"

#include <functional>
#include <map>
#include <string>
#include <windows.h>

namespace win32_test {

// Dispatches messages until done() holds or timeoutMs have passed; true
// when it holds. Waits for messages between checks, never sleeps blindly.
bool waitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Dispatches what is waiting now.
void pump();

// The first visible top-level window of this thread with that class name.
HWND findThreadWindow(const char* className);

// Runs action from a timer, that is from inside whatever message loop is
// running then (a modal box's), once a visible window of className is
// open: action gets it and returns true when it is done, false to be asked
// again. A window still open after the deadline is closed and the test
// fails, so that no test waits for ever.
void whenOpen(const char* className, std::function<bool(HWND)> action, DWORD timeoutMs = 5000);

// True once the last whenOpen action has run to its end.
bool actionDone();

// Presses a key on the window with the focus, as the keyboard would: the
// message goes through the running loop's IsDialogMessage.
void pressKey(WPARAM key);

// Where window stood on screen when it was first shown, as the program
// placed it; {} if it has not been shown since recordShownRects. Read
// later, GetWindowRect may differ from what the screen shows: under a
// window manager Wine sometimes takes a reparenting notice for a move to
// the frame's corner, 0,0, and keeps that while the window stays where it
// was shown.
RECT shownRect(HWND window);
// Starts and ends recording where the thread's windows are shown.
void recordShownRects();
void stopRecordingShownRects();

// A left click at a client point of window: button down and up posted.
void postClick(HWND window, POINT point);
// A double-click there: down, up, the double-click's down, up.
void postDoubleClick(HWND window, POINT point);

// The text of a window.
std::string textOf(HWND window);
// The class name of a window.
std::string classOf(HWND window);
// A control's rectangle in its parent's client area.
RECT rectInParent(HWND control);

POINT centre(const RECT& rect);

// The screen's size as Wine gives it to the program, "1024x768". The window
// tests' display is 1024 x 768, but Wine's server keeps the screen size it
// first met, and the whole-program tests, which share the prefix, give their
// desktops 1280 x 1024: when one of them started the server, the window
// tests meet that size.
std::string screenSize();

// Expects window's client area to be width x height and its outer rectangle
// that with the frame and caption the system gives the window's styles:
// their sizes differ between systems (Wine 10's captions are taller than
// Wine 8's), the client area is the program's.
void expectClientSize(HWND window, const RECT& outer, int width, int height);

// Expects outer centred on the screen the test meets, each half cut down to
// a whole pixel: one of the two screens of 1024 x 768 and 1280 x 1024 the
// window tests may meet (screenSize()); fails on any other.
void expectCentred(const RECT& outer);

} // namespace win32_test
