// The application object's helpers: the title every box is captioned with,
// the request to end the program, message dispatch and the system sound.
//
// The program body constructs the QApplication, calls Initialize, sets the
// title and runs the message loop. Terminate is how the main window's close
// asks the program to end: the message loop and every modal box's loop stop
// at once, and from then on every message box returns without waiting for
// the user, so a batch that is still running inside a click runs to its end
// and the program ends when that click returns.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QWidget;

namespace zarkel {

// Prepares the running QApplication: loads the program's icons, makes the
// application icon the one the taskbar shows, and has Alt+F4 ask the window
// that has the keyboard to close where the window manager leaves the key to
// the program. Call once, after the QApplication exists and before any
// window is created.
void Initialize();

// The application title: captions the taskbar button and every message box
// and error box. Empty until set.
void SetTitle(const QString& title);
QString Title();

// Asks the application to end: marks it terminated and stops the running
// message loop and every nested one. Does not wait and closes no window.
void Terminate();
// True once Terminate has been called.
bool Terminated();

// The program body's start-up: from BeginStartUp on, work that nothing on
// the screen needs yet (the windows not shown at start) is given to
// afterFirstPaint instead of being done at once, and done by the event loop
// right after window's first paint, so that the main window comes up
// without waiting for it. Without BeginStartUp (a test that makes
// the windows itself) afterFirstPaint does its work at once.
void BeginStartUp();
void afterFirstPaint(QWidget* window, std::function<void()> work);
// Does the work afterFirstPaint was given, if it has not been done yet, and
// ends the start-up; what needs that work calls it first. When the work raises, the standard
// error box shows it and the program is asked to end; false then, and from
// then on.
bool finishStartUp();

// Dispatches every event waiting for the user-interface thread (posted
// events included), then returns at once.
void ProcessMessages();

// The system's default sound; does not wait.
void Beep();

// The application icon (taskbar, desktop entry) and the main window's own
// caption icon. Two different images; valid once Initialize has run.
QIcon applicationIcon();
QIcon mainWindowIcon();

} // namespace zarkel
