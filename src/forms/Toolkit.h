// What the windows' shared code asks of a front end, by kind of control: an
// edit field's text, a progress bar's range and position, a directory
// list's directory, a window's show, close and modal show, the message box
// and the error box, the system sound and message dispatch. Each front end
// implements it once over the controls its builder made, found by the
// names of the layout tables (WindowLayout.h), and hands it to useToolkit
// when the application is initialised; the window operations, the handlers'
// error box and the window set work through it and name no window class.
#pragma once

#include <string>

namespace forms {

class WindowStack;

// The program's three windows, by their layout tables' names.
enum class Window {
    Form1,      // the main window
    OKRightDlg, // the new-directory dialog
    Form2,      // the progress window
};

// Of the three, the one that stands for window.
template <typename WindowClass>
WindowClass* windowOf(Window window, WindowClass* form1, WindowClass* okRightDlg,
                      WindowClass* form2) {
    switch (window) {
    case Window::Form1:
        return form1;
    case Window::OKRightDlg:
        return okRightDlg;
    case Window::Form2:
        return form2;
    }
    return nullptr;
}

class Toolkit {
public:
    Toolkit() = default;
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    virtual ~Toolkit() = default;

    // Creates the three windows into windows: the main window, then the
    // new-directory dialog and the progress window, which belong to it.
    virtual void createWindows(WindowStack& windows) = 0;

    // Shows the window without waiting, brings it to the front and makes it
    // the active window.
    virtual void show(Window window) = 0;
    // Hides the window; its controls keep their settings.
    virtual void close(Window window) = 0;
    // Shows the window modally; its modal result once it closes (mrOk,
    // mrCancel).
    virtual int showModal(Window window) = 0;

    // The text of the edit field of that name, in the local 8-bit encoding.
    virtual std::string text(Window window, const char* edit) = 0;
    virtual void setText(Window window, const char* edit, const std::string& text) = 0;

    // The progress bar of that name: its Min, Max and Position.
    virtual void setProgressMin(Window window, const char* bar, int value) = 0;
    virtual void setProgressMax(Window window, const char* bar, int value) = 0;
    virtual void setProgressPosition(Window window, const char* bar, int value) = 0;

    // The directory list of that name: its Directory (absolute, no trailing
    // separator except at a root), and its Update (re-read the open
    // directory's subdirectories; never raises).
    virtual std::string directory(Window window, const char* list) = 0;
    virtual void updateDirectory(Window window, const char* list) = 0;

    // Modal box captioned with the application title, holding text
    // word-wrapped to at most half the screen's width
    // (forms::messageTextWidth) and one "OK" button (default and cancel:
    // Enter and Esc close it). Centred on the screen, no icon, no sound.
    // Every other window of the program is disabled while it is open, and
    // the window that was active before is activated again when it closes.
    // Returns when it is dismissed, or at once once the application has been
    // asked to end.
    virtual void showMessage(const std::string& text) = 0;
    // The standard error box: rtl::ErrorBoxText(message), the error icon,
    // captioned with the application title, "OK". Modal like showMessage.
    virtual void showErrorBox(const std::string& message) = 0;
    // The system's default sound; does not wait.
    virtual void beep() = 0;
    // Dispatches every message waiting for the user-interface thread, then
    // returns at once.
    virtual void processMessages() = 0;
};

// Makes toolkit the one the shared code works through, or none for nullptr.
// The front end's Initialize calls it; toolkit must outlive its use.
void useToolkit(Toolkit* toolkit);
// The toolkit in use; raises std::logic_error when there is none.
Toolkit& toolkit();
// True while a toolkit is in use.
bool hasToolkit();

} // namespace forms
