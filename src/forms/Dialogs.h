// The program's modal boxes, which each front end draws in its own way: the
// message box every command reports through, and the application's standard
// error box for errors a handler raises; and the one way every event handler
// runs, so that an error it raises is shown there.
#pragma once

#include <exception>
#include <string>

namespace zarkel {

// Modal box captioned with the application title, holding text word-wrapped
// to at most half the screen's width (forms::messageTextWidth) and one "OK"
// button (default and cancel: Enter and Esc close it). Centred on the
// screen, no icon, no sound. Every other window of the program is disabled
// while it is open, and the window that was active before is activated again
// when it closes. Returns when it is dismissed, or at once once the
// application has been asked to end.
void ShowMessage(const std::string& text);

// The standard error box: rtl::ErrorBoxText(message), the error icon,
// captioned with the application title, "OK". Modal like ShowMessage.
void showErrorBox(const std::string& message);

// Shows what a handler raised in the standard error box.
void HandleException(const std::exception& error);

// Runs an event handler; an error it raises ends it and is shown in the
// standard error box, and the program carries on. Every handler the windows
// call goes through this, since no exception may cross the window system's
// event loop: neither Qt's nor a window procedure.
template <typename Handler> void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
        // Nothing of ours raises anything else; whatever it was ends here.
    }
}

} // namespace zarkel
