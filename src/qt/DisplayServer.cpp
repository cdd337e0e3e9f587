#include "qt/DisplayServer.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace zarkel {

bool xDisplayReachable(const char* name) {
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

bool waylandDisplayReachable(const std::string& name, const char* runtimeDir) {
    std::string path = name;
    if (name.empty() || name[0] != '/') {
        if (runtimeDir == nullptr || runtimeDir[0] == '\0') {
            return false;
        }
        path = std::string(runtimeDir) + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    const bool reached =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return reached;
}

namespace {

std::vector<std::string> splitPlatforms(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string entry = list.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));
        if (!name.empty()) {
            names.push_back(name);
        }
        start = end + 1;
    }
    return names;
}

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool isWayland(const std::string& platform) {
    return platform == "wayland" || platform.rfind("wayland-", 0) == 0;
}

// The line for the one display the platform uses; empty when the display
// can be reached or the platform uses no display server.
std::string whyUnreachable(const std::string& platform) {
    if (platform == "xcb") {
        const char* display = environment("DISPLAY");
        if (display == nullptr) {
            return "zarkel: no display available (DISPLAY is not set)";
        }
        if (xDisplayReachable(display)) {
            return {};
        }
        return "zarkel: cannot reach the X display \"" + std::string(display) +
               "\" named by DISPLAY";
    }
    if (isWayland(platform)) {
        if (environment("WAYLAND_SOCKET") != nullptr) {
            return {}; // a connection handed over by the parent
        }
        const char* display = environment("WAYLAND_DISPLAY");
        const std::string name = display != nullptr ? display : "wayland-0";
        const char* runtimeDir = environment("XDG_RUNTIME_DIR");
        if (waylandDisplayReachable(name, runtimeDir)) {
            return {};
        }
        std::string line = "zarkel: cannot reach the Wayland display \"" + name + "\"";
        line += display != nullptr ? " named by WAYLAND_DISPLAY" : " (WAYLAND_DISPLAY is not set)";
        if (runtimeDir == nullptr && name[0] != '/') {
            line += " (XDG_RUNTIME_DIR is not set)";
        }
        return line;
    }
    return {};
}

// What the guard holds while the application object is built.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

struct GuardState {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<std::string> platforms;
    std::vector<HeldMessage> held;
};

// Never freed: a message from another thread may still be on its way in
// while the guard ends.
GuardState& guardState() {
    static GuardState* const state = new GuardState;
    return *state;
}

void passOn(QtMessageHandler handler, const HeldMessage& message) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    handler(message.type, context, message.text);
}

// Qt's own notes on a platform it could not open.
bool aboutPlatformPlugins(const HeldMessage& message) {
    return message.category == "qt.qpa.plugin" || message.category == "qt.qpa.xcb";
}

std::string describe(const std::string& platform) {
    if (platform == "xcb") {
        return "X11";
    }
    return isWayland(platform) ? "Wayland" : platform;
}

// The lines for the platforms tried before the one Qt opened, the last one
// saying which one that is; empty when Qt opened the first one, or one of
// those before it failed for a reason other than its display.
std::vector<std::string> passedOver(const std::vector<std::string>& platforms) {
    const std::string used = QGuiApplication::platformName().toStdString();
    const auto found = std::find(platforms.begin(), platforms.end(), used);
    if (found == platforms.end() || found == platforms.begin()) {
        return {};
    }
    std::vector<std::string> lines =
        unreachableDisplays(std::vector<std::string>(platforms.begin(), found));
    if (!lines.empty()) {
        lines.back() += "; using " + describe(used) + " instead";
    }
    return lines;
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    GuardState& state = guardState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (type != QtFatalMsg) {
        state.held.push_back({type, context.category != nullptr ? context.category : "", text});
        return;
    }
    // Qt gives up building the application object: no platform could open
    // its display.
    const std::vector<std::string> lines = unreachableDisplays(state.platforms);
    if (!lines.empty()) {
        for (const std::string& line : lines) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        std::fflush(stderr);
        // Nothing is left to tidy: the application object is half built.
        std::_Exit(1);
    }
    for (const HeldMessage& message : state.held) {
        passOn(state.previous, message);
    }
    state.held.clear();
    state.previous(type, context, text); // Qt aborts when it returns
}

} // namespace

std::vector<std::string> platformsToTry(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return splitPlatforms(argv[i + 1]);
        }
    }
    const char* chosen = environment("QT_QPA_PLATFORM");
    return chosen != nullptr ? splitPlatforms(chosen) : std::vector<std::string>();
}

std::vector<std::string> unreachableDisplays(const std::vector<std::string>& platforms) {
    std::vector<std::string> lines;
    for (const std::string& platform : platforms) {
        std::string line = whyUnreachable(platform);
        if (line.empty()) {
            return {};
        }
        // Two Wayland platforms use one display: one line for it.
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

DisplayConnectionGuard::DisplayConnectionGuard(std::vector<std::string> platforms) {
    GuardState& state = guardState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.platforms = std::move(platforms);
    state.held.clear();
    state.previous = qInstallMessageHandler(holdMessage);
}

DisplayConnectionGuard::~DisplayConnectionGuard() {
    GuardState& state = guardState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    qInstallMessageHandler(state.previous);
    // When Qt went on to a later platform, the displays of those before it
    // are named here in place of Qt's notes on their plugins.
    const std::vector<std::string> lines = passedOver(state.platforms);
    for (const std::string& line : lines) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const HeldMessage& message : state.held) {
        if (lines.empty() || !aboutPlatformPlugins(message)) {
            passOn(state.previous, message);
        }
    }
    state.held.clear();
}

} // namespace zarkel
