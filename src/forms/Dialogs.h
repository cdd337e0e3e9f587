// The one way every event handler runs, so that an error it raises is shown
// in the standard error box of the toolkit in use (Toolkit.h).
#pragma once

#include <exception>

namespace zarkel {

// Shows what a handler raised in the standard error box; nothing when no
// toolkit is in use.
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
