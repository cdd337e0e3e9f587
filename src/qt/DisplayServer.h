// Connecting to the display server at start-up.
//
// Qt opens the connection to the X server or the Wayland compositor while
// the application object is built, and when every platform it tries fails
// it ends the program with an abort and a note that reinstalling may help,
// although the usual cause is a display that is not there. The guard below
// costs nothing while the connection succeeds: it only holds Qt's messages
// for the time the application object is built. When Qt gives up, it looks
// at the displays the platforms it tried would have used, and when none of
// them can be reached it says so, naming each, and ends the program with
// exit code 1.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace zarkel {

// Whether an X client can connect to the X display of that name (as
// DISPLAY gives it). Opens one connection and closes it again.
bool xDisplayReachable(const char* name);

// Whether the Wayland display's socket takes a connection: name as
// WAYLAND_DISPLAY gives it, a path of its own when it starts with '/', else
// a socket in runtimeDir (XDG_RUNTIME_DIR; nullptr or empty: not set).
bool waylandDisplayReachable(const std::string& name, const char* runtimeDir);

// The platforms Qt tries, in order: those named by -platform on the command
// line, else by QT_QPA_PLATFORM (each without its options after ':').
std::vector<std::string> platformsToTry(int argc, char** argv);

// The lines that say why none of the platforms could open its display, one
// for each display, read from the environment; empty when one of them is
// not a display server's platform (xcb, wayland) or its display can be
// reached, since Qt's own message then tells the cause.
std::vector<std::string> unreachableDisplays(const std::vector<std::string>& platforms);

// Lives while the application object is built (see above). Copying deleted;
// one at a time.
class DisplayConnectionGuard {
public:
    explicit DisplayConnectionGuard(std::vector<std::string> platforms);
    // Gives Qt its handler back and passes it every message held. When Qt
    // opened a later platform than the first because the displays before it
    // cannot be reached, one line names each of those in place of Qt's
    // warnings on their plugins.
    ~DisplayConnectionGuard();
    DisplayConnectionGuard(const DisplayConnectionGuard&) = delete;
    DisplayConnectionGuard& operator=(const DisplayConnectionGuard&) = delete;
};

} // namespace zarkel
