// The program's modal boxes: the message box every command reports through,
// and the application's standard error box for errors a handler raises.
#pragma once

#include <exception>
#include <string>

class QWidget;

namespace zarkel {

// Modal box captioned with the application title, holding text word-wrapped
// to at most half the screen's width and one "OK" button (default and
// cancel). Centred on the screen, no icon, no sound. Every other window of
// the program is disabled while it is open, and the window that was active
// before is activated again when it closes. Returns when it is dismissed,
// or at once once the application has been asked to quit.
void ShowMessage(const std::string& text);

// The standard error box: rtl::ErrorBoxText(message), captioned with the
// application title, an error icon and "OK". Modal like ShowMessage.
void showErrorBox(const std::string& message);

// Shows what a handler raised in the standard error box.
void HandleException(const std::exception& error);

// Runs an event handler; an error it raises ends it and is shown in the
// standard error box, and the program carries on. Every event handler the
// windows bind goes through this, since no exception may cross Qt's event
// loop.
template <typename Handler> void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

} // namespace zarkel
